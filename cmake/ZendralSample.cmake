# The sample installation of a Windows build (tools/sample-install.sh):
# <build>/sample/zendral, <build>/sample/share and <build>/sample/registry.reg.
# Made after the program, its libraries and controls and the generated
# artwork, so the run command and the whole-program tests use this build's own.

# Targets of the product's folders (not the tests'): libraries, the program
# and the artwork steps.
function(zendral_sample_inputs dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(kind ${t} TYPE)
    if(kind MATCHES "^(SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE|UTILITY)$" AND NOT t STREQUAL "format")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    zendral_sample_inputs(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(ZENDRAL_SAMPLE_DIR ${PROJECT_BINARY_DIR}/sample)
set(inputs)
foreach(dir platform outside game framework table odctrl resources cardfaces)
  zendral_sample_inputs(${PROJECT_SOURCE_DIR}/${dir} found)
  list(APPEND inputs ${found})
endforeach()
# Laid out anew at every build: a copy of a few megabytes, and nothing stale
# stays behind from an earlier build.
# Our hosted controls are registered for the user as their own registration
# would do it (ZENDRAL_SAMPLE_CONTROLS, set beside the controls).
add_custom_target(sample ALL
  COMMAND ${CMAKE_COMMAND} -E env "ZENDRAL_SAMPLE_CONTROLS=${ZENDRAL_SAMPLE_CONTROLS}"
          ${PROJECT_SOURCE_DIR}/tools/sample-install.sh ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
          ${ZENDRAL_SAMPLE_DIR}
  COMMENT "sample installation in ${ZENDRAL_SAMPLE_DIR}"
  VERBATIM)
if(inputs)
  add_dependencies(sample ${inputs})
endif()
