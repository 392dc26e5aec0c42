// fit.cpp: the scale of the picture in the real window, from the window's size or the desktop's
// setting. Scales are continuous: the drawing layer rasterises the picture at any of them.
#include "fit.h"

#include <algorithm>
#include <cstdlib>

namespace {

// v pixels of the picture at scale f, as the drawing layer rounds an edge.
int scaled(int v, double f) {
  return (int)std::floor(v * f + 0.5);
}

// True when the picture at scale f fits the window.
bool fits(double f, int ww, int wh, int fw, int bh, int ch) {
  return scaled(fw, f) <= ww && scaled(bh, f) + scaled(ch, f) <= wh;
}

} // namespace

// The ratio of the sizes, then a little less while the rounded edges stick out by a pixel.
double fit_scale(int ww, int wh, int fw, int bh, int ch) {
  double f = std::min((double)ww / fw, (double)wh / (bh + ch));
  f = std::clamp(f, FIT_MIN, FIT_MAX);
  while (f > FIT_MIN && !fits(f, ww, wh, fw, bh, ch)) f = std::max(FIT_MIN, f - 0.25 / (bh + ch));
  return f;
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
