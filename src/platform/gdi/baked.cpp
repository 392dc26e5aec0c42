// SPDX-License-Identifier: GPL-3.0-or-later
// baked.cpp: the glyph source of the browser: fonts and glyphs looked up in the baked table. A
// request the table does not hold is said on stderr and counted, and its text is not drawn.
#include <algorithm>
#include <cstdio>

#include "gdi/baked.h"
#include "gdi/glyphs.h"

namespace {

int misses;

// The table's font for the request, or null after the line on stderr.
// NOTE: the table holds the fonts at scale 1 only; at another scale the same glyphs are given, so
// the page's text keeps its scale-1 size there, placed where the scaled text box puts it.
void* baked_open(const zfontreq* req, int* height, int* ascent) {
  for (int i = 0; i < baked_nfonts; i++) {
    const zbakedfont& f = baked_fonts[i];
    if (f.height == req->height && f.width == req->width && f.bold == req->bold) {
      *height = f.cellh;
      *ascent = f.ascent;
      return const_cast<zbakedfont*>(&f);
    }
  }
  ++misses;
  std::fprintf(stderr,
               "zarn: no baked glyphs for a %s font of height %d and width %d: its text "
               "is not drawn\n",
               req->bold ? "bold" : "regular", req->height, req->width);
  return nullptr;
}

// The glyph of the code, found by bisection.
bool baked_render(void* font, uint32_t code, zglyph* g) {
  const zbakedfont* f = static_cast<const zbakedfont*>(font);
  const zbakedglyph *end = f->glyphs + f->nglyphs,
                    *b =
                        std::lower_bound(f->glyphs, end, code, [](const zbakedglyph&e, uint32_t c) {
                          return e.code < c;
                        });
  if (b == end || b->code != code) return false;
  const uint8_t* cov = baked_cov + b->off;
  *g = zglyph{b->left, b->top, b->w, b->h, b->adv, {cov, cov + (size_t)b->w * b->h}};
  return true;
}

// The table's fonts live for the whole run.
void baked_close(void*) {}

} // namespace

const zglyphsrc baked_glyphs = {baked_open, baked_render, baked_close};

// Number of font requests the table did not hold.
int baked_misses(void) {
  return misses;
}
