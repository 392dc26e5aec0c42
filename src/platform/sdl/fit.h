// fit.h: where the real window shows the frame: scaled by the largest whole factor that fits,
// centred on black; the way back from a window position to the frame's pixel; and the scale the
// window opens at on a desktop that scales its pixels.
#pragma once
#include <cstdint>

// The frame shown k times its size with its top-left at window pixel (x, y).
struct zfit {
  int k, x, y;
};

// The layout of a fw x fh frame in a ww x wh window: k at least 1, centred, and anchored at the
// top-left when the window is smaller than the frame.
zfit fit_frame(int ww, int wh, int fw, int fh);
// The frame pixel under window position (wx, wy); outside the frame it lies outside
// [0, fw) x [0, fh) as well (rounded down, so -1 just left of it).
void fit_point(const zfit& f, int wx, int wy, int* fx, int* fy);
// Copies the fw x fh frame src (stride in pixels) into dst, a dw x dh picture of stride dstride
// pixels, enlarged k times by repeating pixels, at the layout's place; cut at dst's edges.
void fit_blit(const zfit& f, const uint32_t* src, int fw, int fh, int stride, uint32_t* dst, int dw,
              int dh, int dstride);
// The desktop's scale: GDK_SCALE when it is a whole number from 1, else the display's dots per
// inch over 96, rounded down; at least 1.
int fit_desktop_scale(const char* gdk_scale, float dpi);
// The scale the window opens at: the desktop's, less while a k-fold frame would not fit the
// usable sw x sh of the screen (sw or sh 0: not known, then the desktop's); at least 1.
int fit_open_scale(int desktop, int sw, int sh, int fw, int fh);
