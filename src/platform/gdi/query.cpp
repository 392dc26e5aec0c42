// query.cpp: operations that read back what a device context holds: text extents, and the
// picture as a PNG file.
#include <cstdio>

#include "gdi.h"

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int len, SIZE* size) {
  if (!hdc || !size || len < 0) return 0;
  size->cx = text ? gdi_text_width(hdc, text, len) : 0;
  size->cy = 0;
  return 1;
}

BOOL SaveDCPngA(HDC hdc, LPCSTR path, char* err, int errlen) {
  const zsurface* s = gdi_dc_surface(hdc);
  if (!s) {
    snprintf(err, (size_t)errlen, "no picture to save");
    return 0;
  }
  return gdi_write_png(s, path, err, (size_t)errlen) == 0;
}
