// SPDX-License-Identifier: GPL-3.0-or-later
// png.cpp: the picture of a surface as an 8-bit RGB PNG file, through libpng.
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>

#include "gdi.h"

namespace {

// Where libpng's error handler leaves its message before jumping back.
struct pngerr {
  std::jmp_buf jb;
  char msg[200];
};

// libpng's error handler: keeps the message and jumps back to the writer.
void on_error(png_structp png, png_const_charp msg) {
  pngerr* e = static_cast<pngerr*>(png_get_error_ptr(png));
  std::snprintf(e->msg, sizeof e->msg, "%s", msg);
  std::longjmp(e->jb, 1);
}

// libpng's warning handler: warnings are not errors and are dropped.
void on_warning(png_structp, png_const_charp) {}

// libpng's write function: a short write fails with the system's reason, not libpng's own
// "Write Error".
void on_write(png_structp png, png_bytep data, size_t len) {
  FILE* fp = static_cast<FILE*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, len, fp) != len) png_error(png, std::strerror(errno));
}

// Writes the rows of the surface to the open file; 0, or -1 with libpng's message in e.
int write_rows(const zsurface* s, FILE* fp, pngerr* e) {
  std::vector<png_byte> row((size_t)(s->w > 0 ? s->w : 0) * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, e, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(e->msg, sizeof e->msg, "out of memory");
    return -1;
  }
  if (setjmp(e->jb)) {
    png_destroy_write_struct(&png, &info);
    return -1;
  }
  // NOTE: the flush stays libpng's own: one that fails leaves its bytes in the stream, and the
  // fclose in gdi_write_png fails on them again.
  png_set_write_fn(png, fp, on_write, nullptr);
  png_set_IHDR(png, info, (png_uint_32)s->w, (png_uint_32)s->h, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < s->h; y++) {
    const uint32_t* src = s->px + (ptrdiff_t)y * s->stride;
    for (int x = 0; x < s->w; x++) {
      row[3 * x] = (png_byte)(src[x] >> 16);
      row[3 * x + 1] = (png_byte)(src[x] >> 8);
      row[3 * x + 2] = (png_byte)src[x];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return 0;
}

} // namespace

// Writes the surface as a PNG file; 0, or -1 with the reason in err. A file left unfinished by
// an error is removed. With excl the file must be new: one that is there (a dangling link too)
// makes it fail with errno EEXIST.
int gdi_write_png(const zsurface* s, const char* path, char* err, size_t errlen, bool excl) {
  pngerr e = {};
  int rc = -1, code = 0;
  if (!s || !s->px || !path) {
    std::snprintf(e.msg, sizeof e.msg, "no picture or no file name");
  } else if (FILE* fp = std::fopen(path, excl ? "wbx" : "wb")) {
    rc = write_rows(s, fp, &e);
    if (std::fclose(fp) != 0 && rc == 0) {
      code = errno;
      std::snprintf(e.msg, sizeof e.msg, "%s", std::strerror(code));
      rc = -1;
    }
    if (rc != 0) std::remove(path);
  } else {
    code = errno;
    std::snprintf(e.msg, sizeof e.msg, "%s", std::strerror(code));
  }
  if (rc != 0 && err && errlen > 0) std::snprintf(err, errlen, "%s", e.msg);
  if (rc != 0) errno = code;
  return rc;
}
