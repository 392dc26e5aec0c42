// x11gone.cpp: the window destroyed from outside (another program destroying it, or cutting the
// program's connection to the X server, as xkill does) is a request to close, not a fatal X error.
#include <SDL_syswm.h>

#include "sdl/sdlwin.h"

#ifdef SDL_VIDEO_DRIVER_X11

namespace {

Display* dpy;     // the window's connection
Window xwin;      // the window
XErrorHandler up; // the handler before ours (SDL's, which ends the program)
volatile bool lost;

// Errors about the window, and any error once it has gone, tell that it has gone; others go on.
int on_error(Display* d, XErrorEvent* e) {
  if (e->resourceid == xwin || (d == dpy && lost)) {
    lost = true;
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

// Takes the X11 connection and window from SDL, asks for the system's own events (to see the
// window's destruction) and puts the handlers in place.
void gone_watch(SDL_Window* win) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return;
  dpy = info.info.x11.display;
  xwin = info.info.x11.window;
  lost = false;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  up = XSetErrorHandler(on_error);
  XSetIOErrorHandler(on_io_error);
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
void gone_watch(SDL_Window*) {}
void gone_event(const SDL_Event&) {}
bool gone(void) {
  return false;
}

#endif
