// gdiobj.h: the records behind the drawing handles, shared by the rasteriser and the text code.
#pragma once
#include <cstdint>

#include "gdi.h"

enum zkind { ZK_PEN = 1, ZK_BRUSH, ZK_FONT };

struct zfont;

// A pen, brush or font. Stock objects live for the whole run and are never freed.
struct zgdiobj {
  int kind;
  bool stock;
  COLORREF color; // pen and brush
  zfont* font;    // font only: the text code's record (null until the default font is needed)
};

// A device context: the surface it draws into and what is selected into it.
struct zdc {
  const zsurface* s;
  bool valid;
  zgdiobj *pen, *brush, *font;
  int bkmode;
  COLORREF text;
  POINT cur;
};

// The context behind a handle when it may draw (known and not released), else null.
zdc* gdi_dc_live(HDC hdc);
// Puts a new object into the table of live objects and returns its handle.
HGDIOBJ gdi_obj_add(zgdiobj obj);
// The default font of every context (Liberation Sans regular, height 16).
zgdiobj* gdi_default_font(void);
// Makes the text code's record for a font description (never null).
zfont* gdi_font_make(const LOGFONTA* lf);
// Frees a record made by gdi_font_make.
void gdi_font_free(zfont* f);
// Fills [l, r) x [t, b) with the pixel value, clipped to the surface.
void gdi_fill_px(const zsurface* s, int64_t l, int64_t t, int64_t r, int64_t b, uint32_t px);
