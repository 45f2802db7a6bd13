# Tests: host tests run natively, win64 tests run under Wine through the
# cross-compiling emulator, win32 test programs are built (to keep them compiling)
# but not run, since this machine runs no 32-bit programs.
include(CTest)
include(GoogleTest)

if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(ZENDRAL_RUN_TESTS OFF)
else()
  set(ZENDRAL_RUN_TESTS ON)
endif()

# GoogleTest from the Debian sources, cross-built with our compilers.
macro(zendral_setup_gtest)
  if(NOT TARGET gtest)
    set(GTEST_SRC /usr/src/googletest CACHE PATH "GoogleTest sources")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    if(WIN32)
      set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    endif()
    add_subdirectory(${GTEST_SRC} ${PROJECT_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL)
  endif()
endmacro()

# zendral_gtest(name SOURCES ... LIBS ... [TIMEOUT s] [RESOURCE_LOCK name] [RUN_SERIAL])
# Natively each case is a test of its own (a process is cheap there and a
# sanitizer's report names its case). Under Wine the program is one test that
# runs all its cases: every process starts Wine and its windows again, so the
# cases share one; a failure's output names the failing cases. TIMEOUT is a
# case's natively and the whole program's under Wine (default 120 and 600 s).
# RESOURCE_LOCK keeps the tests apart from every other test holding the same
# lock (state shared across processes: registry values, named objects).
# RUN_SERIAL runs them with no other test beside them: for tests that need the
# keyboard focus, which any window another test shows can take away.
function(zendral_gtest name)
  if(ZENDRAL_FUZZ)
    return()
  endif()
  # RESOURCE_LOCK takes a list: several locks.
  cmake_parse_arguments(T "RUN_SERIAL" "TIMEOUT" "SOURCES;LIBS;RESOURCE_LOCK" ${ARGN})
  zendral_setup_gtest()
  add_executable(${name} ${T_SOURCES})
  zendral_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} zendral_test_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform)
  if(NOT T_TIMEOUT AND WIN32)
    set(T_TIMEOUT 600)
  elseif(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(extra_properties)
  if(T_RESOURCE_LOCK)
    # The discovered tests' properties pass through a script: the list stays escaped.
    string(REPLACE ";" "\\;" locks "${T_RESOURCE_LOCK}")
    set(extra_properties RESOURCE_LOCK "${locks}")
  endif()
  if(T_RUN_SERIAL)
    list(APPEND extra_properties RUN_SERIAL TRUE)
  endif()
  if(ZENDRAL_RUN_TESTS AND WIN32)
    add_test(NAME ${name} COMMAND ${name})
    # One property at a time: a list of locks must stay one value.
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
    if(T_RESOURCE_LOCK)
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
    endif()
    if(T_RUN_SERIAL)
      set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
  elseif(ZENDRAL_RUN_TESTS)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 120
      PROPERTIES TIMEOUT ${T_TIMEOUT} ${extra_properties})
  endif()
endfunction()

# A fuzz target: with ZENDRAL_FUZZ a libFuzzer binary run briefly over its seed
# corpus; otherwise a plain program that replays the corpus and a fixed stream of
# random inputs, so the host (ASan) tests exercise the same entry point.
function(zendral_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS;RUNS" "SOURCES;LIBS" ${ARGN})
  if(WIN32)
    return()
  endif()
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  if(ZENDRAL_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  else()
    add_executable(${name} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
  endif()
  zendral_warnings(${name})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform)
  set(corpus_args)
  if(F_CORPUS)
    set(corpus_args ${F_CORPUS})
  endif()
  if(ZENDRAL_FUZZ)
    add_test(NAME fuzz.${name}
      COMMAND ${name} -runs=${F_RUNS} -max_total_time=20 -rss_limit_mb=2048 ${corpus_args})
  else()
    add_test(NAME fuzz.${name} COMMAND ${name} --random=${F_RUNS} ${corpus_args})
  endif()
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 300)
endfunction()

# A Google Benchmark program (host only; measured in the bench preset).
function(zendral_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(WIN32 OR NOT ZENDRAL_BUILD_BENCHMARKS)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  zendral_warnings(${name})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform)
endfunction()
