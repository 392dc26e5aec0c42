// SPDX-License-Identifier: GPL-3.0-or-later
// fit.cpp: the scale of the picture in the real window and on the page's canvas, from their size
// or the desktop's setting. Scales are continuous: the drawing layer rasterises the picture at any
// of them.
#include "fit.h"

#include <algorithm>
#include <cstdlib>

// The ratio of the sizes. Each edge of the picture rounds to at most the window's: the ratio that
// limits gives its own edges exactly, and the other edges' scaled lengths lie below the window's.
double fit_scale(int ww, int wh, int fw, int bh, int ch) {
  return std::clamp(std::min((double)ww / fw, (double)wh / (bh + ch)), FIT_MIN, FIT_MAX);
}

// GDK_SCALE is what desktops set for programs that cannot ask them; the display's dots per inch
// come from the desktop's font setting (Xft.dpi) where it has one: 120 is 1.25, 144 is 1.5.
double fit_desktop_scale(const char* gdk_scale, float dpi) {
  if (gdk_scale && *gdk_scale) {
    char* end;
    double k = strtod(gdk_scale, &end);
    if (*end == '\0' && k >= 1 && k <= FIT_MAX) return k;
  }
  return dpi > 96 ? std::min((double)dpi / 96, FIT_MAX) : 1;
}

// The desktop's scale, or the largest that fits the screen when that is less.
double fit_open_scale(double desktop, int sw, int sh, int fw, int bh, int ch) {
  double k = std::clamp(desktop, FIT_MIN, FIT_MAX);
  if (sw <= 0 || sh <= 0) return k;
  return std::min(k, fit_scale(sw, sh, fw, bh, ch));
}
