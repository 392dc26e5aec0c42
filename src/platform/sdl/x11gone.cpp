// SPDX-License-Identifier: GPL-3.0-or-later
// x11gone.cpp: the window destroyed from outside (another program destroying it, or cutting the
// program's connection to the X server, as xkill does) is a request to close, not a fatal X error;
// nor does an X error end the program once its shutdown has begun.
#include <SDL_syswm.h>

#include <cstdio>

#include "sdl/sdlwin.h"

#ifdef SDL_VIDEO_DRIVER_X11

namespace {

Display* dpy;     // the window's connection
Window xwin;      // the window
XErrorHandler up; // the handler before ours (Xlib's, which ends the program)
volatile bool lost;
bool closing; // the shutdown has begun

// Errors about the window, and any error once it has gone, tell that it has gone; during the
// shutdown any other error is told on stderr and let go; others go on.
int on_error(Display* d, XErrorEvent* e) {
  if (e->resourceid == xwin || (d == dpy && lost)) {
    lost = true;
    return 0;
  }
  if (closing) {
    char text[80];
    XGetErrorText(d, e->error_code, text, sizeof text);
    fprintf(stderr, "zarn: X error while closing, let go: %s (request %d)\n", text,
            e->request_code);
    return 0;
  }
  return up ? up(d, e) : 0;
}

// The connection is cut: instead of Xlib's message and exit, an event that ends SDL's wait for
// events (which would otherwise go round on the dead connection without end), and after it the
// layer is asked to close the window.
int on_io_error(Display*) {
  lost = true;
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  return 0;
}
// What Xlib does after the handler above: nothing, instead of ending the program.
void on_io_exit(Display*, void*) {}

} // namespace

// NOTE: in place before SDL opens its connections, SDL keeps our handler as the one it puts back
// when it closes them, so errors read then still come here.
void gone_init(void) {
  XErrorHandler was = XSetErrorHandler(on_error);
  if (was != on_error) up = was;
  XSetIOErrorHandler(on_io_error);
  closing = false;
}

// Ends the program no more for an X error.
void gone_closing(void) {
  closing = true;
}

// Takes the X11 connection and window from SDL, asks for the system's own events (to see the
// window's destruction) and makes the connection's loss not end the program.
void gone_watch(SDL_Window* win) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return;
  dpy = info.info.x11.display;
  xwin = info.info.x11.window;
  lost = false;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  XSetIOErrorExitHandler(dpy, on_io_exit, nullptr);
}

// The window's DestroyNotify.
void gone_event(const SDL_Event& e) {
  const SDL_SysWMmsg* m = e.syswm.msg;
  if (dpy && m && m->subsystem == SDL_SYSWM_X11 && m->msg.x11.event.type == DestroyNotify &&
      m->msg.x11.event.xdestroywindow.window == xwin)
    lost = true;
}

// True once the window has gone.
bool gone(void) {
  return lost;
}

#else

// Without X11 there is nothing to watch.
void gone_init(void) {}
void gone_closing(void) {}
void gone_watch(SDL_Window*) {}
void gone_event(const SDL_Event&) {}
bool gone(void) {
  return false;
}

#endif
