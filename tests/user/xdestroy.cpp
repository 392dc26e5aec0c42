// xdestroy.cpp: destroys the X11 window whose id is given, as another program on the desktop
// can; for the end-to-end test of a window destroyed from outside.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

// Connects to $DISPLAY, destroys the window and waits until the server has done it.
int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: xdestroy WINDOW\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    fprintf(stderr, "xdestroy: no display\n");
    return 1;
  }
  XDestroyWindow(d, (Window)strtoul(argv[1], nullptr, 0));
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}
