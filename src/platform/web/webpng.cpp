// SPDX-License-Identifier: GPL-3.0-or-later
// webpng.cpp: the picture of a surface as a PNG file, encoded by the browser.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "gdi/gdi.h"
#include "web/web.h"

// Writes the surface as a PNG file in the page's file system; 0, or -1 with the reason in err.
// NOTE: the page's file system is the program's alone, so a file that is not there now is not
// there when it is written either.
int gdi_write_png(const zsurface* s, const char* path, char* err, size_t errlen, bool excl) {
  if (excl && path && access(path, F_OK) == 0) {
    if (err && errlen > 0) std::snprintf(err, errlen, "%s", std::strerror(EEXIST));
    errno = EEXIST;
    return -1;
  }
  if (s && s->px && path && zw_png(web_rgba(s, 0, 0, s->w, s->h), s->w, s->h, path) == 0) return 0;
  if (err && errlen > 0) std::snprintf(err, errlen, "the browser could not encode the picture");
  return -1;
}
