// SPDX-License-Identifier: GPL-3.0-or-later
// baked.h: the table of baked glyphs, written by the native tool zarnbake through the FreeType
// source and compiled into the browser build (and into the native tests of the table).
#pragma once
#include <cstdint>

#include "gdi/glyphs.h"

// One glyph: its character code, placement, size, advance, and where its coverage starts in
// baked_cov (w x h bytes, top row first).
struct zbakedglyph {
  uint32_t code;
  int16_t left, top;
  uint16_t w, h;
  int16_t adv;
  uint32_t off;
};

// One font: the request it answers, its cell, its em and unrounded cell at scale 1 (for the
// glyphs at other scales), and its glyphs in increasing code order.
struct zbakedfont {
  int height, width;
  bool bold;
  int cellh, ascent;
  zfontem em;
  int nglyphs;
  const zbakedglyph* glyphs;
};

extern const zbakedfont baked_fonts[];
extern const int baked_nfonts;
extern const uint8_t baked_cov[];

// Number of font requests the table did not hold since the program started.
int baked_misses(void);
