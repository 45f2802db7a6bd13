# Art is drawn at build time by the generators in tools/art, into the build tree
# only: bitmaps, icons, cursors and sounds are never committed.
find_program(ZENDRAL_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ZENDRAL_PYTHON)
  find_program(ZENDRAL_PYTHON NAMES python3 REQUIRED)
endif()
set(ZENDRAL_ART_TOOLS ${PROJECT_SOURCE_DIR}/tools/art)
# The modules every generator may import.
set(ZENDRAL_ART_MODULES ${ZENDRAL_ART_TOOLS}/artlib.py ${ZENDRAL_ART_TOOLS}/rctext.py
    ${ZENDRAL_ART_TOOLS}/skin_buttons.py)
# The resource scripts whose texts the themes' buttons carry.
set(ZENDRAL_ART_TEXTS ${PROJECT_SOURCE_DIR}/resources/strings.rc
    ${PROJECT_SOURCE_DIR}/resources/dialogs.rc)

# zendral_art(<target> SCRIPT <script.py> OUTDIR <dir> OUTPUTS <file names...>
#             [DEPENDS <files...>])
# Runs the script once for all its outputs; <target>_FILES lists them in full.
function(zendral_art target)
  cmake_parse_arguments(A "" "SCRIPT;OUTDIR" "OUTPUTS;DEPENDS" ${ARGN})
  set(outs)
  foreach(o IN LISTS A_OUTPUTS)
    list(APPEND outs ${A_OUTDIR}/${o})
  endforeach()
  add_custom_command(OUTPUT ${outs}
    COMMAND ${ZENDRAL_PYTHON} -B ${ZENDRAL_ART_TOOLS}/${A_SCRIPT} ${A_OUTDIR}
    DEPENDS ${ZENDRAL_ART_TOOLS}/${A_SCRIPT} ${ZENDRAL_ART_MODULES} ${A_DEPENDS}
    COMMENT "Drawing ${target}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${outs})
  set(${target}_FILES ${outs} PARENT_SCOPE)
endfunction()

# zendral_dialog_theme(<target> <outdir>): the sample theme of the skinned dialogs,
# the theme file and the images it names (tools/art/dialog_theme.py lists them).
function(zendral_dialog_theme target outdir)
  execute_process(COMMAND ${ZENDRAL_PYTHON} -B ${ZENDRAL_ART_TOOLS}/dialog_theme.py --list
    OUTPUT_VARIABLE images OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  zendral_art(${target} SCRIPT dialog_theme.py OUTDIR ${outdir} OUTPUTS Zendral.thm ${images}
              DEPENDS ${ZENDRAL_ART_TEXTS})
endfunction()

# The sample shared folder the build lays out for the tests: the owner-draw
# theme (odctrls/zendral_skn.ini with ODCtrlRes.dll, drawn by odctrl_art.py).
set(ZENDRAL_SAMPLE_SHARE ${PROJECT_BINARY_DIR}/bin/sample_share)
# zendral_frame_theme(<target> <outdir>): the game frame's and the help dialog's
# images (tools/art/frame_theme.py), merged into the dialogs' sample theme file.
function(zendral_frame_theme target outdir)
  execute_process(COMMAND ${ZENDRAL_PYTHON} -B ${ZENDRAL_ART_TOOLS}/frame_theme.py --list
    OUTPUT_VARIABLE images OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(outs ${outdir}/frame_theme.stamp)
  foreach(i IN LISTS images)
    list(APPEND outs ${outdir}/${i})
  endforeach()
  add_custom_command(OUTPUT ${outs}
    COMMAND ${ZENDRAL_PYTHON} -B ${ZENDRAL_ART_TOOLS}/frame_theme.py ${outdir}
    DEPENDS ${ZENDRAL_ART_TOOLS}/frame_theme.py ${ZENDRAL_ART_MODULES} ${ZENDRAL_ART_TEXTS}
            ${outdir}/Zendral.thm
    COMMENT "Drawing ${target}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${outs})
endfunction()
