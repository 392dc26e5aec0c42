// SPDX-License-Identifier: GPL-3.0-or-later
// x11dpi.cpp: the dots per inch that an X11 desktop tells its programs, through the resource
// Xft.dpi on the root window (what desktops that scale by 2 set to 192).
#include <SDL_syswm.h>

#include <cstdlib>

#include "sdl/sdlwin.h"

#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xresource.h>

// Reads the resource through a connection of its own, as there is no window yet.
// NOTE: SDL2 does not answer this itself: its display DPI needs the screen's size in millimetres,
// which virtual and remote displays do not give.
float x11_dpi(void) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 0;
  float dpi = 0;
  if (const char* res = XResourceManagerString(d)) {
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(res);
    char* type = nullptr;
    XrmValue v{};
    if (db && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &v) && v.addr)
      dpi = strtof(v.addr, nullptr);
    if (db) XrmDestroyDatabase(db);
  }
  XCloseDisplay(d);
  return dpi;
}

#else

// Without X11 there is no such resource.
float x11_dpi(void) {
  return 0;
}

#endif
