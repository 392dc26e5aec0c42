// SPDX-License-Identifier: GPL-3.0-or-later
// gdi.h: the inside of the drawing layer, for the window layer, the back ends and the tests.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "winapi.h"

// A 32-bit pixel buffer: pixel (x, y) is px[y * stride + x], top row first; 0x00RRGGBB, or in
// the page (ZARN_PIXEL_RGBA) the canvas's opaque RGBA bytes read as a little-endian word,
// 0xFFBBGGRR, so that the canvas takes the frame as it is.
struct zsurface {
  uint32_t* px;
  int w, h, stride;
};

#ifdef ZARN_PIXEL_RGBA
// Black, and the top byte of every pixel.
constexpr uint32_t GDI_BLACK = 0xFF000000u;
// The pixel value of a COLORREF: its bytes are the canvas's red, green and blue.
inline uint32_t gdi_pixel(COLORREF c) {
  return GDI_BLACK | (c & 0xFFFFFFu);
}
#else
// Black, and the top byte of every pixel.
constexpr uint32_t GDI_BLACK = 0;
// The pixel value of a COLORREF (0x00bbggrr becomes 0x00rrggbb).
inline uint32_t gdi_pixel(COLORREF c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
#endif

// The largest integer not above x, as (int64_t)std::floor(x) gives it, without a call where the
// processor has no rounding instruction: below 2^52 in magnitude a truncation toward zero is
// exact and is one too high just where x is negative and not whole.
inline int64_t gdi_floor(double x) {
  if (!(x > -0x1p52 && x < 0x1p52)) return (int64_t)std::floor(x);
  int64_t i = (int64_t)x;
  return i - (x < (double)i);
}

// The device coordinate of the program's coordinate v at scale f: the edge v * f, rounded.
inline int64_t gdi_dev(double f, int64_t v) {
  return f == 1 ? v : gdi_floor((double)v * f + 0.5);
}

// Makes a device context that draws into the surface; the surface must outlive the context.
HDC gdi_dc_create(const zsurface* s);
// Frees a context made by gdi_dc_create.
void gdi_dc_delete(HDC hdc);
// Marks the context usable (1) or released (0); a released context draws nothing.
void gdi_dc_set_valid(HDC hdc, bool valid);
// The surface a context draws into, or null for a null context.
const zsurface* gdi_dc_surface(HDC hdc);
// Draws from now on at scale f (0.5 to 4 in the program, 1 by default): every operation takes
// the program's coordinates and is rasterised at device resolution, coordinates times f, lines
// max(1, round(f)) pixels thick, fonts at f times their size.
void gdi_dc_set_scale(HDC hdc, double f);
// Keeps a record of everything the context draws over the program's w x h area from now on, so
// that it can be drawn again at another scale (gdi_dc_redraw). What a later black fill covers is
// dropped from it. The context then takes its surface's pixels as its own: a black fill paints
// only where it drew since the surface was last black.
void gdi_dc_record(HDC hdc, int w, int h);
// Moves the context to the surface at scale f and draws its record there again, over black.
void gdi_dc_redraw(HDC hdc, const zsurface* s, double f);
// For the tests: with on, every black fill of a context with a record paints its whole box, as
// if no pixel were known to be black already (the same pixels, only slower).
void gdi_set_whole_erase(bool on);
// Number of operations the context's record holds (0 without a record).
size_t gdi_dc_record_size(HDC hdc);
// Fills the rectangle [l, r) x [t, b) with a colour, clipped to the surface; recorded as a fill.
void gdi_fill(HDC hdc, int l, int t, int r, int b, COLORREF color);
// The side of the square blocks in which gdi_damage_take counts what was drawn.
constexpr int GDI_BLOCK = 32;
// The blocks of the frame (a surface that others may lie in, their rows as far apart), GDI_BLOCK
// pixels square, *bw across and *bh down, rows first: 1 for each that anything has drawn into
// since the last call for the same frame, which starts them again. The first call, or one for
// another buffer or size, gives every block. Only a frame asked for is watched.
const uint8_t* gdi_damage_take(const zsurface* f, int* bw, int* bh);
// Number of operations drawn so far into any context: a picture may have changed when it grows.
uint64_t gdi_drawn(void);
// Width in pixels of the text in the context's current font (0 when no font is usable).
int gdi_text_width(HDC hdc, const char* text, int len);
// Writes the surface as a PNG file; 0, or -1 with the reason in err (and in errno where the
// system gave one). With excl only a new file is written: errno EEXIST when the name is taken.
int gdi_write_png(const zsurface* s, const char* path, char* err, size_t errlen, bool excl = false);
