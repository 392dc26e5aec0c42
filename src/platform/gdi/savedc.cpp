// SPDX-License-Identifier: GPL-3.0-or-later
// savedc.cpp: the picture of a device context saved as a PNG file, by the build's PNG writer
// (libpng natively, the browser's encoder in the page).
#include <cstdio>

#include "gdi.h"

// Writes what the context shows as a new PNG file; 0 on failure, with the reason in err.
BOOL SaveDCPngA(HDC hdc, LPCSTR path, char* err, int errlen) {
  const zsurface* s = gdi_dc_surface(hdc);
  if (!s) {
    snprintf(err, errlen > 0 ? (size_t)errlen : 0, "no picture to save");
    return 0;
  }
  return gdi_write_png(s, path, err, errlen > 0 ? (size_t)errlen : 0, true) == 0;
}
