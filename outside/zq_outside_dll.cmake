# Helpers for our own outside libraries: one DLL each, named exactly as the
# program loads it, exports listed in a .def file.
if(COMMAND zq_outside_dll)
  return()
endif()

function(zq_outside_dll name)
  add_library(${name} SHARED ${ARGN})
  zendral_warnings(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
endfunction()

# stb_image / stb_image_write from libstb-dev: the headers only, outside code
# compiled without our warnings.
function(zq_use_stb target impl_source)
  find_path(ZQ_STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  target_include_directories(${target} SYSTEM PRIVATE ${ZQ_STB_INCLUDE_DIR})
  set_source_files_properties(${impl_source} PROPERTIES COMPILE_OPTIONS "-w")
endfunction()
