// gdi.h: the inside of the drawing layer, for the window layer, the back ends and the tests.
#pragma once
#include <cstddef>
#include <cstdint>

#include "winapi.h"

// A 32-bit pixel buffer: pixel (x, y) is px[y * stride + x], 0x00RRGGBB, top row first.
struct zsurface {
  uint32_t* px;
  int w, h, stride;
};

// The pixel value of a COLORREF (0x00bbggrr becomes 0x00rrggbb).
inline uint32_t gdi_pixel(COLORREF c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// Makes a device context that draws into the surface; the surface must outlive the context.
HDC gdi_dc_create(const zsurface* s);
// Frees a context made by gdi_dc_create.
void gdi_dc_delete(HDC hdc);
// Marks the context usable (1) or released (0); a released context draws nothing.
void gdi_dc_set_valid(HDC hdc, bool valid);
// The surface a context draws into, or null for a null context.
const zsurface* gdi_dc_surface(HDC hdc);
// Fills the rectangle [l, r) x [t, b) with a colour, clipped to the surface.
void gdi_fill(HDC hdc, int l, int t, int r, int b, COLORREF color);
// Width in pixels of the text in the context's current font (0 when no font is usable).
int gdi_text_width(HDC hdc, const char* text, int len);
// Writes the surface as a PNG file; 0, or -1 with the reason in err (and in errno where the
// system gave one). With excl only a new file is written: errno EEXIST when the name is taken.
int gdi_write_png(const zsurface* s, const char* path, char* err, size_t errlen, bool excl = false);
