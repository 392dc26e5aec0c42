// SPDX-License-Identifier: GPL-3.0-or-later
// xwin.cpp: what the real-window tests do to a window that xdotool cannot:
//   xwin destroy WINDOW                      destroys the window, as another program can
//   xwin shown START_NS TITLE X Y RRGGBB     waits (20 s at most) until the window of that title
//                                            shows the colour at its pixel (X, Y), then prints
//                                            the milliseconds since START_NS (CLOCK_REALTIME)
//   xwin panel HEIGHT                        a desktop panel HEIGHT pixels tall along the bottom
//                                            of the screen, which window managers leave out of
//                                            the work area; until the program is ended
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

// Nanoseconds of the real-time clock.
long long now_ns() {
  timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Errors from windows that come and go meanwhile are no concern here.
int ignore(Display*, XErrorEvent*) {
  return 0;
}

// The first window under w, itself included, whose name is the title; 0 when none.
Window find(Display* d, Window w, const char* title) {
  char* name = nullptr;
  bool same = XFetchName(d, w, &name) && name && strcmp(name, title) == 0;
  if (name) XFree(name);
  if (same) return w;
  Window root, parent, *kids = nullptr, hit = 0;
  unsigned n = 0;
  if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return 0;
  for (unsigned i = 0; i < n && !hit; ++i) hit = find(d, kids[i], title);
  if (kids) XFree(kids);
  return hit;
}

// The colour 0xRRGGBB of the window's pixel (x, y), or -1 while the window is not shown.
long pixel(Display* d, Window w, int x, int y) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return -1;
  XImage* im = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!im) return -1;
  long px = (long)(XGetPixel(im, 0, 0) & 0xFFFFFF);
  XDestroyImage(im);
  return px;
}

// Polls every millisecond until the window shows the colour.
int shown(Display* d, char** a) {
  long long start = atoll(a[0]);
  int x = atoi(a[2]), y = atoi(a[3]);
  long want = strtol(a[4], nullptr, 16);
  for (long long end = now_ns() + 20000000000LL; now_ns() < end; usleep(1000)) {
    Window w = find(d, DefaultRootWindow(d), a[1]);
    if (w && pixel(d, w, x, y) == want) {
      printf("%lld\n", (now_ns() - start) / 1000000);
      return 0;
    }
  }
  fprintf(stderr, "xwin: no window '%s' showing #%06lx at (%d, %d)\n", a[1], want, x, y);
  return 1;
}

// Maps a dock window along the bottom of the screen that reserves its height (a strut), then
// waits without end.
[[noreturn]] void panel(Display* d, int h) {
  Window root = DefaultRootWindow(d);
  int sw = DisplayWidth(d, DefaultScreen(d)), sh = DisplayHeight(d, DefaultScreen(d));
  Window w = XCreateSimpleWindow(d, root, 0, sh - h, sw, h, 0, 0, 0x808080);
  Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  (unsigned char*)&dock, 1);
  // left, right, top, bottom, then the start and end of each along its edge
  long strut[12] = {0, 0, 0, h, 0, 0, 0, 0, 0, 0, 0, sw - 1};
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                  PropModeReplace, (unsigned char*)strut, 12);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                  (unsigned char*)strut, 4);
  // Where it was made, not where the window manager would place it.
  XSizeHints at{};
  at.flags = USPosition | PPosition;
  at.x = 0;
  at.y = sh - h;
  XSetWMNormalHints(d, w, &at);
  XMapWindow(d, w);
  XSync(d, False);
  for (;;) pause();
}

} // namespace

// Connects to $DISPLAY and does what the first argument says.
int main(int argc, char** argv) {
  bool destroy = argc == 3 && strcmp(argv[1], "destroy") == 0;
  bool bar = argc == 3 && strcmp(argv[1], "panel") == 0;
  if (!destroy && !bar && !(argc == 7 && strcmp(argv[1], "shown") == 0)) {
    fprintf(stderr, "usage: xwin destroy WINDOW | xwin shown START_NS TITLE X Y RRGGBB | xwin "
                    "panel HEIGHT\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    fprintf(stderr, "xwin: no display\n");
    return 1;
  }
  XSetErrorHandler(ignore);
  if (bar) panel(d, atoi(argv[2]));
  int rc = 0;
  if (destroy) {
    XDestroyWindow(d, (Window)strtoul(argv[2], nullptr, 0));
    XSync(d, False);
  } else {
    rc = shown(d, argv + 2);
  }
  XCloseDisplay(d);
  return rc;
}
