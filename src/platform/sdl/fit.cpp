// fit.cpp: the real window's layout of the frame, its pointer mapping and its whole-number
// enlargement (nearest neighbour: every frame pixel becomes a k x k block).
#include "fit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// a / b rounded towards minus infinity, for b > 0.
int floor_div(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

// The largest k whose k-fold frame fits both ways, placed in the middle of what is left over.
zfit fit_frame(int ww, int wh, int fw, int fh) {
  int k = std::max(1, std::min(ww / fw, wh / fh));
  return zfit{k, std::max(0, (ww - k * fw) / 2), std::max(0, (wh - k * fh) / 2)};
}

// Undoes the offset, then the enlargement.
void fit_point(const zfit& f, int wx, int wy, int* fx, int* fy) {
  *fx = floor_div(wx - f.x, f.k);
  *fy = floor_div(wy - f.y, f.k);
}

// Builds each enlarged row once, then copies it into the k - 1 rows below it.
void fit_blit(const zfit& f, const uint32_t* src, int fw, int fh, int stride, uint32_t* dst, int dw,
              int dh, int dstride) {
  int cols = std::min(f.k * fw, dw - f.x), rows = std::min(f.k * fh, dh - f.y);
  if (cols <= 0 || rows <= 0) return;
  for (int y = 0; y < rows; y += f.k) {
    const uint32_t* s = src + (size_t)(y / f.k) * stride;
    uint32_t* d = dst + (size_t)(f.y + y) * dstride + f.x;
    if (f.k == 1) {
      memcpy(d, s, cols * sizeof *d);
      continue;
    }
    for (int x = 0; x < cols; ++x) d[x] = s[x / f.k];
    for (int i = 1; i < f.k && y + i < rows; ++i)
      memcpy(d + (size_t)i * dstride, d, cols * sizeof *d);
  }
}

// GDK_SCALE is what desktops set for programs that cannot ask them; the display's dots per inch
// come from the desktop's font setting (Xft.dpi) where it has one.
int fit_desktop_scale(const char* gdk_scale, float dpi) {
  if (gdk_scale && *gdk_scale) {
    char* end;
    long k = strtol(gdk_scale, &end, 10);
    if (*end == '\0' && k >= 1 && k <= 16) return (int)k;
  }
  return dpi >= 192 ? (int)(dpi / 96) : 1;
}

// Steps down from the desktop's scale until the frame fits.
int fit_open_scale(int desktop, int sw, int sh, int fw, int fh) {
  int k = std::max(1, desktop);
  if (sw <= 0 || sh <= 0) return k;
  while (k > 1 && (k * fw > sw || k * fh > sh)) --k;
  return k;
}
