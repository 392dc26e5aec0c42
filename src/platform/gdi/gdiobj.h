// SPDX-License-Identifier: GPL-3.0-or-later
// gdiobj.h: the records behind the drawing handles, shared by the rasteriser, the text code and
// the record of a context's drawing.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "gdi.h"

enum zkind { ZK_PEN = 1, ZK_BRUSH, ZK_FONT };

struct zfont;
struct zrec;

// A pen, brush or font. Stock objects live for the whole run and are never freed. A font's record
// is shared with the drawing records that still hold text in it.
struct zgdiobj {
  int kind;
  bool stock;
  COLORREF color;              // pen and brush
  std::shared_ptr<zfont> font; // font only: the text code's record (null until first needed)
};

// A device context: the surface it draws into, its scale, what is selected into it, and the
// record of what it drew (null when it keeps none).
struct zdc {
  const zsurface* s;
  bool valid;
  zgdiobj *pen, *brush, *font;
  int bkmode;
  COLORREF text;
  POINT cur;
  double f;
  zrec* rec;
};

// A rectangle [l, r) x [t, b) in the program's coordinates.
struct zbox {
  int64_t l, t, r, b;
};

// One drawing operation in the program's coordinates, as a record keeps it: a fill of the box,
// a line from (l, t) to (r, b), a rectangle of the box, or text with the top-left of its cell at
// (l, t); box is where it may leave ink, at any scale.
struct zop {
  enum { FILL, LINE, RECT, TEXT } kind;
  int64_t l, t, r, b;
  uint32_t px, px2; // the colour; a rectangle's inside; text: 1 when its cell is painted white
  zbox box;
  std::shared_ptr<zfont> font;
  std::string text;
};

// The context behind a handle when it may draw (known and not released), else null.
zdc* gdi_dc_live(HDC hdc);
// Puts a new object into the table of live objects and returns its handle.
HGDIOBJ gdi_obj_add(zgdiobj obj);
// The default font of every context (Liberation Sans regular, height 16).
zgdiobj* gdi_default_font(void);
// Makes the text code's record for a font description (never null; null: the default font).
std::shared_ptr<zfont> gdi_font_make(const LOGFONTA* lf);
// Mixes the colour into the w x h pixels from px (rows stride apart) by their coverage from cov
// (rows cstride apart), 0 (the pixel stays) to 255 (the colour), channel by channel:
// (colour * cov + pixel * (255 - cov) + 127) / 255 (blend.cpp).
void gdi_blend(uint32_t* px, ptrdiff_t stride, const uint8_t* cov, ptrdiff_t cstride, int64_t w,
               int64_t h, uint32_t color);
// Mixes the colour into the n pixels of a row by their coverage.
inline void gdi_blend_row(uint32_t* row, const uint8_t* cov, int64_t n, uint32_t color) {
  gdi_blend(row, 0, cov, 0, n, 1, color);
}
// For the tests: the widest instructions the mix may use, 2 AVX2, 1 SSE2, 0 none, at most what
// the processor has; returns the level it uses from then on.
int gdi_set_blend_level(int level);
// Fills [l, r) x [t, b) with the pixel value, clipped to the surface (device pixels).
void gdi_fill_px(const zsurface* s, int64_t l, int64_t t, int64_t r, int64_t b, uint32_t px);

// The operation drawn at the context's scale, without recording it; a context with a record
// keeps where it left ink.
void gdi_draw(zdc* dc, const zop& op);
// Draws the text part of an operation; returns the device pixels it may have changed (text.cpp).
zbox gdi_draw_text(zdc* dc, const zop& op);
// Where the text may leave ink: its glyphs' boxes and, painted opaque, its cell (text.cpp).
zbox gdi_text_box(zfont* f, int64_t x, int64_t y, const std::string& text, bool opaque);
// Adds the operation to the context's record, when it keeps one (record.cpp).
void gdi_rec_add(zdc* dc, zop op);
// Draws the record again at the context's scale over a black surface (record.cpp).
void gdi_rec_replay(zdc* dc);
// Notes that the device pixels [l, r) x [t, b) of the context's surface may hold ink (record.cpp).
void gdi_rec_ink(zdc* dc, int64_t l, int64_t t, int64_t r, int64_t b);
// The side of the square tiles in which a context with a record notes where it may hold ink.
constexpr int GDI_TILE = 8;
// Notes where a line that crosses tiles on a slant may hold ink (record.cpp).
void gdi_rec_ink_slant(zdc* dc, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t th);
// Notes where the line of th-pixel runs from (x0, y0) to (x1, y1) may hold ink (device pixels):
// its box, or where it crosses tiles on a slant (and lies near the surface), the tiles it passes
// through.
inline void gdi_rec_ink_line(zdc* dc, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t th) {
  const int64_t NEAR = INT64_C(1) << 24;
  int64_t adx = std::llabs(x1 - x0), ady = std::llabs(y1 - y0);
  bool slant = std::min(adx, ady) >= GDI_TILE && std::max(adx, ady) >= 2 * GDI_TILE;
  if (slant && std::max({std::llabs(x0), std::llabs(y0), std::llabs(x1), std::llabs(y1)}) < NEAR)
    gdi_rec_ink_slant(dc, x0, y0, x1, y1, th);
  else
    gdi_rec_ink(dc, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + th,
                std::max(y0, y1) + th);
}
// True once a back end watches a frame for what is drawn into it (damage.cpp).
extern bool gdi_damage_on;
// Notes that the pixels [l, r) x [t, b) of the surface may have changed (damage.cpp).
void gdi_damage_box(const zsurface* s, int64_t l, int64_t t, int64_t r, int64_t b);
// The same, at the cost of a test while no frame is watched.
inline void gdi_damage(const zsurface* s, int64_t l, int64_t t, int64_t r, int64_t b) {
  if (gdi_damage_on) gdi_damage_box(s, l, t, r, b);
}
// Paints the device pixels [l, r) x [t, b) black where they may hold ink: the same pixels as a
// black fill of the whole box (record.cpp).
void gdi_rec_erase(zdc* dc, int64_t l, int64_t t, int64_t r, int64_t b);
// Frees a record (record.cpp).
void gdi_rec_free(zrec* rec);
