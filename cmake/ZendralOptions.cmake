option(ZENDRAL_WERROR "Treat warnings as errors" OFF)
option(ZENDRAL_SANITIZE "Build with AddressSanitizer and UBSan (host only)" OFF)
option(ZENDRAL_FUZZ "Build fuzz targets with libFuzzer (clang only)" OFF)
option(ZENDRAL_BUILD_TESTS "Build the tests" ON)
option(ZENDRAL_BUILD_BENCHMARKS "Build the benchmarks (host only)" ON)
set(ZENDRAL_JSONCPP_DIR "" CACHE PATH "Unpacked JsonCpp source tree (tools/setup.sh fetches it)")

# Sources are UTF-8; the program's narrow strings are code page 936 at run time,
# as every text it logs, compares or sends is (u8"" literals stay UTF-8). Clang
# knows no other execution charset; its fuzz builds look only for crashes.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-finput-charset=UTF-8 -fexec-charset=CP936)
endif()

if(WIN32)
  # Lean: winsock2.h can follow windows.h; callers include the rest they need.
  add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX STRICT _WIN32_IE=0x0700 WIN32_LEAN_AND_MEAN)
  # Every .exe and .dll must run with no MinGW runtime DLL beside it.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # Sections start on page boundaries in the file too: Wine then maps the images
  # rather than reading them whole into memory of the process's own.
  add_link_options(-Wl,--file-alignment,4096)
endif()

if(ZENDRAL_SANITIZE AND NOT WIN32)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Fuzz builds instrument every library too: coverage guides libFuzzer into the code
# under test, and ASan catches its out-of-bounds accesses, not only the target's.
if(ZENDRAL_FUZZ AND NOT WIN32)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Our own code gets the strict warning set; outside sources (gtest, jsoncpp) keep theirs.
function(zendral_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ZENDRAL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library of our own sources.
function(zendral_library name kind)
  add_library(${name} ${kind} ${ARGN})
  zendral_warnings(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform)
endfunction()
