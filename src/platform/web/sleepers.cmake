# SPDX-License-Identifier: GPL-3.0-or-later
# sleepers.cmake: the browser's list of the functions that may sleep, for the page's link
# (ASYNCIFY_ONLY) and for a step of both builds that fails when a name on it is no longer defined
# in the page's sources: a function renamed without the list would otherwise stop the page, and
# only the page, at run time.
# NOTE: only the functions that can be on the stack when the program sleeps are made able to
# sleep: the program's own (the message loop, the window procedure, a run's button poll and its
# delay), which the program names, and the window layer's and this back end's below them (the
# message wait GetMessageA and be_pump; DispatchMessageA, GetAsyncKeyState, user_present,
# be_wait_refresh and MsgWaitForMultipleObjects for a run). The solver and the drawing then run
# without the instrumentation, a third faster. A new way to sleep must be added to one of the
# lists; a sleep from anywhere else stops the page with "unreachable", which the browser tests of
# runs and drags would show.
# Each name stands for every function whose name starts with it (its C++ signature follows).
set(zarn_layer_sleepers GetMessageA be_pump DispatchMessageA GetAsyncKeyState user_present
  be_wait_refresh MsgWaitForMultipleObjects)
set(zarn_sleepcheck ${CMAKE_CURRENT_LIST_DIR}/sleepcheck.cmake)

# zarn_check_sleepers(PROGRAM NAMES... SOURCES FILES...): sets zarn_sleepers to the whole list,
# the program's functions that may sleep with the layer's, and adds the build step "sleepers",
# which fails unless each name on it is defined in one of the given sources (paths from the
# project's top).
function(zarn_check_sleepers)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "PROGRAM;SOURCES")
  set(all ${arg_PROGRAM} ${zarn_layer_sleepers})
  set(zarn_sleepers ${all} PARENT_SCOPE)
  list(TRANSFORM arg_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  string(REPLACE ";" "," names "${all}")
  string(REPLACE ";" "," files "${sources}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/sleepers.ok)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DNAMES=${names} -DSOURCES=${files} -P ${zarn_sleepcheck}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${zarn_sleepcheck} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Checking that the browser's list of functions that may sleep names defined ones")
  add_custom_target(sleepers ALL DEPENDS ${stamp})
endfunction()
