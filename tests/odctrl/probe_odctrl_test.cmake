# Drives window_probe's owner-draw commands and checks their answers.
#   cmake -DEMULATOR=... -DPROBE=... -DWORK=... -P probe_odctrl_test.cmake
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/probe_theme.ini
  "[Resource]\r\nResFile=ODCtrlRes.dll\r\n[Look]\r\nOrange=#255#128#0\r\nWrapped=#300#0#0\r\nHalf=(5\r\n")
file(WRITE ${WORK}/probe_empty.ini "[Resource]\r\nResFile=\r\n")
file(COPY ${SAMPLE}/ODCtrlRes.dll DESTINATION ${WORK})
file(TO_NATIVE_PATH ${WORK}/probe_theme.ini ini)
string(REPLACE "/" "\\" ini "${ini}")
string(REPLACE "probe_theme.ini" "probe_empty.ini" empty "${ini}")
file(WRITE ${WORK}/probe_input.txt
  "odinit Z:${empty}\nodinit Z:${ini}\ntheme Look Orange\ntheme Look Wrapped\ntheme Look Half\n"
  "scroll 0 100 10\nscrollpos 200\nscrollpos -5\nscroll 5 5 0\nscrollpos 9\nquit\n")
execute_process(COMMAND ${EMULATOR} ${PROBE} INPUT_FILE ${WORK}/probe_input.txt
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 120)
message("${out}")
set(expected
  "msgbox "
  "result 0\nresult 1\n"
  "color 255 128 0\n"
  "color 44 0 0\n"
  "point 5 0 ok\n"
  "pos 91\npos 0\n"
  "pos 5\n")
set(at 0)
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" found)
  if(found LESS 0)
    message(FATAL_ERROR "window_probe did not answer \"${line}\" (rc ${rc}): ${err}")
  endif()
endforeach()
