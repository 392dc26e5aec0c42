// SPDX-License-Identifier: GPL-3.0-or-later
// glyphs.h: where text gets its glyphs. The text code (text.cpp) owns the cell, the Symbol
// mapping, the glyph cache, blending, extents and the API calls; a glyph source sizes a font and
// renders its glyphs. Natively that is FreeType (ftglyphs.cpp); in the browser it is a table
// baked by the native FreeType source (baked.cpp), and the browser's own text at other scales.
#pragma once
#include <cstdint>
#include <vector>

#include "winapi.h"

// A font as a source sees it: the height (above 0: the cell, below 0: the em; never 0), the
// average character width (0: the natural aspect) and the weight class, in the program's pixels,
// and the scale of the device it is drawn on (the font then has scale times that size).
struct zfontreq {
  int height, width;
  bool bold;
  double scale = 1;
};

// A rendered glyph: its coverage bitmap (w x h, 0 to 255), its placement against the pen and its
// advance, all in pixels.
struct zglyph {
  int left, top, w, h, adv;
  std::vector<uint8_t> cov;
};

// A glyph source. open gives a sized font for the request with its cell height and ascent, or
// null when the source has none; render gives the glyph of a character code, false when there is
// none (it then draws nothing and takes no room); close frees what open gave. A source that can
// also gives render_at: the glyph moved dx pixels right (0 <= dx < 1) before it is rendered, for
// a pen that lies between two pixels (the text code asks for it below scale 1).
struct zglyphsrc {
  void* (*open)(const zfontreq* req, int* height, int* ascent);
  bool (*render)(void* font, uint32_t code, zglyph* g);
  void (*close)(void* font);
  bool (*render_at)(void* font, uint32_t code, double dx, zglyph* g) = nullptr;
};

// The native source (ftglyphs.cpp), the baked one (baked.cpp) and the page's, baked at scale 1
// and drawn by the browser at other scales (web/webglyphs.cpp).
extern const zglyphsrc freetype_glyphs;
extern const zglyphsrc baked_glyphs;
extern const zglyphsrc web_glyphs;

// A sized font's em in x and y, and its cell's ascent and descent, in unrounded pixels: what a
// source with another rasteriser needs to size the same font at another scale. A face without a
// superscript minus (U+207B) draws its minus for one, at sup times the em and raised rise pixels
// (to the nearest pixel), as its superscript one is against its one; sup is 0 when the face has
// its own.
struct zfontem {
  double x, y, ascent, descent;
  double sup, rise;
};
// The em and the cell of a font the FreeType source opened.
zfontem freetype_em(void* font);

// Fonts made from now on take their glyphs from the source; fonts made before keep theirs.
void gdi_set_glyphs(const zglyphsrc* src);
// The character code a byte stands for in a font: Latin-1 and SUPMINUS (U+207B), or in the
// Symbol font Greek for the Latin letters.
uint32_t gdi_char_code(bool symbol, unsigned char c);
// The source's request for a font description (null: the default font, regular at height 16).
zfontreq gdi_font_req(const LOGFONTA* lf);
