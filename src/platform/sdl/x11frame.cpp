// SPDX-License-Identifier: GPL-3.0-or-later
// x11frame.cpp: the window and its window manager on X11, before the window is first mapped: the
// frame the manager will put around it (so that the whole window fits the screen), and a window
// the manager places itself (so that a second one does not open on top of the first).
#include <SDL_syswm.h>

#include <time.h>

#include "sdl/sdlwin.h"

#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// The window's connection and X window; false when the window is not on X11.
bool x11_of(SDL_Window* win, Display** d, Window* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!win || !SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *d = info.info.x11.display;
  *w = info.info.x11.window;
  return true;
}

// The four longs of _NET_FRAME_EXTENTS (left, right, top, bottom) on the window, when it is set.
bool extents(Display* d, Window w, Atom prop, long out[4]) {
  Atom type;
  int format;
  unsigned long n = 0, after;
  unsigned char* data = nullptr;
  bool ok = XGetWindowProperty(d, w, prop, 0, 4, False, XA_CARDINAL, &type, &format, &n, &after,
                               &data) == Success &&
            type == XA_CARDINAL && format == 32 && n == 4;
  if (ok)
    for (int i = 0; i < 4; i++) out[i] = ((long*)data)[i];
  if (data) XFree(data);
  return ok;
}

// True when the running window manager says that it answers a request for the frame's extents.
bool answers(Display* d, Atom request) {
  Atom type;
  int format;
  unsigned long n = 0, after;
  unsigned char* data = nullptr;
  bool yes = false;
  if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTED", False), 0, 4096,
                         False, XA_ATOM, &type, &format, &n, &after, &data) == Success &&
      type == XA_ATOM && format == 32)
    for (unsigned long i = 0; i < n && !yes; i++) yes = ((Atom*)data)[i] == request;
  if (data) XFree(data);
  return yes;
}

} // namespace

// Asks the manager for the frame (_NET_REQUEST_FRAME_EXTENTS), then reads it as soon as it is set.
// NOTE: the property is read again every few milliseconds rather than waited for as an event:
// the events on SDL's connection are SDL's.
bool x11_frame(SDL_Window* win, int timeout_ms, int* l, int* r, int* t, int* b) {
  Display* d;
  Window w;
  if (!x11_of(win, &d, &w)) return false;
  Atom request = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
  Atom prop = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
  if (!answers(d, request)) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = request;
  e.xclient.format = 32;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
  long v[4];
  for (int waited = 0; waited <= timeout_ms; waited += 5) {
    if (extents(d, w, prop, v)) {
      *l = (int)v[0];
      *r = (int)v[1];
      *t = (int)v[2];
      *b = (int)v[3];
      return true;
    }
    timespec pause{0, 5000000};
    nanosleep(&pause, nullptr);
  }
  return false;
}

// Takes the position out of the window's size hints, which SDL always sets (as if the user had
// asked for it), so that the manager places the window as it places any other. Without a
// manager the window opens where it was made.
void x11_let_place(SDL_Window* win) {
  Display* d;
  Window w;
  if (!x11_of(win, &d, &w)) return;
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  long given = 0;
  if (XGetWMNormalHints(d, w, hints, &given)) {
    hints->flags &= ~(USPosition | PPosition);
    XSetWMNormalHints(d, w, hints);
    XFlush(d);
  }
  XFree(hints);
}

#else

// Without X11 there is no frame to ask for.
bool x11_frame(SDL_Window*, int, int*, int*, int*, int*) {
  return false;
}

// Without X11 the compositor places every window itself.
void x11_let_place(SDL_Window*) {}

#endif
