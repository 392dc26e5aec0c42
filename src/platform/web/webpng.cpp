// webpng.cpp: the picture of a surface as a PNG file, encoded by the browser.
#include <cstdio>

#include "gdi/gdi.h"
#include "web/web.h"

// Writes the surface as a PNG file in the page's file system; 0, or -1 with the reason in err.
int gdi_write_png(const zsurface* s, const char* path, char* err, size_t errlen) {
  if (s && s->px && path && zw_png(web_rgba(s, 0, 0, s->w, s->h), s->w, s->h, path) == 0) return 0;
  if (err && errlen > 0) std::snprintf(err, errlen, "the browser could not encode the picture");
  return -1;
}
