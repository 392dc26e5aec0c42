// SPDX-License-Identifier: GPL-3.0-or-later
// x11wait.cpp: the back end's wait for events on X11, on the window's connection itself rather
// than through SDL_WaitEvent.
//
// NOTE: SDL_WaitEvent, whenever an event comes in while it waits, sends the window a wake-up
// event of its own through a second connection to the X server. The server may take that
// request only after the window's destruction, which goes through the first connection; the
// BadWindow error it then answers (X_SendEvent) is read when SDL closes that second connection,
// after it has put Xlib's default error handler back, which ends the program with status 1. A
// wait that never goes through SDL sends the window nothing.
#include <SDL_syswm.h>
#include <poll.h>

#include "a11y/a11y.h"
#include "sdl/sdlwin.h"

#ifdef SDL_VIDEO_DRIVER_X11

namespace {

Display* dpy; // the window's connection, while the window is on X11

} // namespace

// Takes the window's X11 connection from SDL; none on another video driver.
void wait_watch(SDL_Window* win) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  dpy = SDL_GetWindowWMInfo(win, &info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.display
                                                                           : nullptr;
}

// Sends what waits to go out, then sleeps until an event is there, the file fd (when not -1) can
// be read, or timeout_ms (-1: no end) has passed; the accessibility's files and timers are
// served in the same wait.
bool x11_wait(int timeout_ms, int fd) {
  if (!dpy) return false;
  if (XEventsQueued(dpy, QueuedAfterFlush) > 0) return true;
  pollfd p[18] = {{ConnectionNumber(dpy), POLLIN, 0}, {fd, POLLIN, 0}};
  int n = fd >= 0 ? 2 : 1;
  int more = a11y_prepare(p, n, 18, &timeout_ms);
  poll(p, n + more, timeout_ms);
  a11y_check(p, n, more);
  return true;
}

#else

// Without X11 every wait goes through SDL.
void wait_watch(SDL_Window*) {}
bool x11_wait(int, int) {
  return false;
}

#endif
