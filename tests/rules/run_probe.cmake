# Runs rules_probe on a command file and compares its answers with an expected
# file, or with the SHA-256 of the expected answers for a long run.
#   cmake -DPROBE=exe [-DEMULATOR=runner] -DINPUT=file [-DPREFIX=command]
#         -DOUTPUT=file (-DEXPECTED=file | -DEXPECTED_SHA256=hex) -P run_probe.cmake
# PREFIX is put in front of every line that is not a comment, so that a list of
# cases can be fed as commands.
if(PREFIX)
  file(READ "${INPUT}" text)
  string(REPLACE "\n" "\n${PREFIX} " text "\n${text}")
  string(REPLACE "\n${PREFIX} #" "\n#" text "${text}")
  string(REPLACE "\n${PREFIX} \n" "\n\n" text "${text}")
  string(REGEX REPLACE "\n${PREFIX} $" "\n" text "${text}")
  file(WRITE "${OUTPUT}.in" "${text}")
  set(INPUT "${OUTPUT}.in")
endif()
execute_process(COMMAND ${EMULATOR} "${PROBE}"
  INPUT_FILE "${INPUT}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "rules_probe ended with ${rc}")
endif()
if(EXPECTED)
  file(READ "${EXPECTED}" want)
  file(READ "${OUTPUT}" got)
  if(NOT want STREQUAL got)
    execute_process(COMMAND diff -u "${EXPECTED}" "${OUTPUT}")
    message(FATAL_ERROR "rules_probe answers differ from ${EXPECTED}")
  endif()
else()
  file(SHA256 "${OUTPUT}" sum)
  if(NOT sum STREQUAL EXPECTED_SHA256)
    message(FATAL_ERROR "rules_probe answers have SHA-256 ${sum}, expected ${EXPECTED_SHA256}")
  endif()
endif()
