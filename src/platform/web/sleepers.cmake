# sleepers.cmake: the browser's list of the functions that may sleep, for the page's link
# (ASYNCIFY_ONLY) and for a step of both builds that fails when a name on it is no longer defined
# in the page's sources: a function renamed without the list would otherwise stop the page, and
# only the page, at run time.
# NOTE: only the functions that can be on the stack when the program sleeps are made able to
# sleep: the message wait (WinMain, GetMessageA, be_pump), and the button poll and the delay of a
# run, reached through the window procedure (DispatchMessageA, zarnmn, zarncommand, zarnrun,
# zarnpoll, GetAsyncKeyState, user_present, be_wait_refresh, zarndel, MsgWaitForMultipleObjects).
# The solver and the drawing then run without the instrumentation, a third faster. A new way to
# sleep must be added here; a sleep from anywhere else stops the page with "unreachable", which
# the browser tests of runs and drags would show.
# Each name stands for every function whose name starts with it (its C++ signature follows).
set(zarn_sleepers WinMain GetMessageA be_pump DispatchMessageA zarnmn zarncommand zarnrun zarnpoll
  GetAsyncKeyState user_present be_wait_refresh zarndel MsgWaitForMultipleObjects)
set(zarn_sleepcheck ${CMAKE_CURRENT_LIST_DIR}/sleepcheck.cmake)

# zarn_check_sleepers(SOURCES...): the build step "sleepers", which fails unless each name on
# the list is defined in one of the given sources (paths from the project's top).
function(zarn_check_sleepers)
  list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  string(REPLACE ";" "," names "${zarn_sleepers}")
  string(REPLACE ";" "," files "${sources}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/sleepers.ok)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DNAMES=${names} -DSOURCES=${files} -P ${zarn_sleepcheck}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${zarn_sleepcheck} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Checking that the browser's list of functions that may sleep names defined ones")
  add_custom_target(sleepers ALL DEPENDS ${stamp})
endfunction()
