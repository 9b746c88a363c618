# Takes the manual's screenshots: runs the real program offscreen on the
# shipped examples, each shot through the program's own debug grab.
#   cmake -DTERVAN=... -DTERVAN_CLI=... -DPROGRAM_DIR=... -DOUT=... -P Screenshots.cmake
file(MAKE_DIRECTORY ${OUT})
# A private run directory: the shots never talk to a Tervan the user runs.
# Short, so the paths the pictures show stay readable.
string(RANDOM LENGTH 6 tag)
set(tmp $ENV{TMPDIR})
if(NOT tmp)
  set(tmp /tmp)
endif()
set(run_dir ${tmp}/tervan-${tag})
file(MAKE_DIRECTORY ${run_dir})
file(CHMOD ${run_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(examples ${run_dir}/examples)
file(COPY ${PROGRAM_DIR}/examples/ DESTINATION ${examples})

# The example's output, for the graph shot.
execute_process(COMMAND ${TERVAN_CLI} --program-dir ${PROGRAM_DIR} simulate
                        ${examples}/rc-lowpass.gef
                OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)

function(shot name)
  cmake_parse_arguments(S "" "COMMAND;MENU;MAXIMIZE;DIALOG" "FILES" ${ARGN})
  set(env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${run_dir} TERVAN_DEBUG_GRAB=${OUT}/${name}
          TERVAN_DEBUG_GRAB_DELAY=400)
  if(DEFINED S_COMMAND)
    list(APPEND env TERVAN_DEBUG_GRAB_COMMAND=${S_COMMAND})
  endif()
  if(DEFINED S_MENU)
    list(APPEND env TERVAN_DEBUG_GRAB_MENU=${S_MENU})
  endif()
  if(DEFINED S_MAXIMIZE)
    list(APPEND env TERVAN_DEBUG_GRAB_MAXIMIZE=1)
  endif()
  if(DEFINED S_DIALOG)
    list(APPEND env TERVAN_DEBUG_GRAB_DIALOG=1)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env}
                          ${TERVAN} --program-dir ${PROGRAM_DIR} ${S_FILES}
                  RESULT_VARIABLE status TIMEOUT 60)
  if(NOT EXISTS ${OUT}/${name})
    message(FATAL_ERROR "The screenshot ${name} was not taken (status ${status})")
  endif()
endfunction()

shot(frame.png)
shot(editor.png MAXIMIZE 1 FILES ${examples}/rc-lowpass.gef)
shot(editor-opamp.png MAXIMIZE 1 FILES ${examples}/opamp-inverter.gef)
# The graph on a logarithmic frequency axis (Scale > Logaritmic).
shot(graph.png MAXIMIZE 1 COMMAND 302 FILES ${examples}/rc-lowpass.OUT)
# Dialogs, each over the design it belongs to.
shot(settings-dialog.png DIALOG 1 COMMAND 105)
shot(ac-dialog.png DIALOG 1 COMMAND 302 FILES ${examples}/rc-lowpass.gef)
shot(dc-dialog.png DIALOG 1 COMMAND 303 FILES ${examples}/diode-sweep.gef)
shot(statistics-dialog.png DIALOG 1 COMMAND 200 FILES ${examples}/rc-lowpass.gef)
shot(print-dialog.png DIALOG 1 COMMAND 104 FILES ${examples}/rc-lowpass.gef)
shot(menu-component.png MAXIMIZE 1 MENU 2 FILES ${examples}/rc-lowpass.gef)
shot(text.png MAXIMIZE 1 FILES ${examples}/rc-lowpass.INP)

file(REMOVE_RECURSE ${run_dir})
file(TOUCH ${OUT}/shots.stamp)
