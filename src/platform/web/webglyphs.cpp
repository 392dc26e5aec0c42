// SPDX-License-Identifier: GPL-3.0-or-later
// webglyphs.cpp: the glyph source of the page. At scale 1 the baked table gives the glyphs, so
// that the picture equals the native one to the pixel. At any other scale the browser draws them
// (zw_glyph) from an embedded copy of the program's two fonts, sized by the em the table keeps
// for each font: sharp at every scale the page may take (any ratio of the window to the picture
// times devicePixelRatio), for about 27 KB of font subsets gzipped.
// NOTE: of the other ways, baked tables serve only the few scales baked (about 70 KB gzipped for
// each, and the page's scale is rarely one of them exactly), and FreeType compiled for the page
// needs its sources at every build; the browser's glyphs differ from FreeType's in their
// anti-aliasing and hinting only (the page's tests state by how much), and only at f != 1.
#include "gdi/baked.h"
#include "gdi/glyphs.h"
#include "web/web.h"

#include <cmath>

namespace {

// A font of the page: the baked one at scale 1, or the em the browser draws at, with the
// superscript minus of a face without one (glyphs.h).
struct wfont {
  void* baked;
  zfontem em;
  bool bold;
};

// The baked font at scale 1; at another scale its em and cell times the scale.
void* web_open(const zfontreq* req, int* height, int* ascent) {
  void* b = baked_glyphs.open(req, height, ascent);
  if (!b) return nullptr;
  if (req->scale == 1) return new wfont{b, {}, req->bold};
  const zfontem& em = static_cast<const zbakedfont*>(b)->em;
  double k = req->scale;
  *height = (int)std::lround((em.ascent + em.descent) * k);
  *ascent = (int)std::lround(em.ascent * k);
  zfontem at{em.x * k, em.y * k, em.ascent * k, em.descent * k, em.sup, em.rise * k};
  return new wfont{nullptr, at, req->bold};
}

// The baked glyph, or the browser's drawing of the character: for a superscript minus the face
// lacks, its minus at the superscript's size, raised as the native source raises it.
bool web_render(void* font, uint32_t code, zglyph* g) {
  wfont* f = static_cast<wfont*>(font);
  if (f->baked) return baked_glyphs.render(f->baked, code, g);
  int32_t box[5];
  const zfontem& em = f->em;
  bool sup = code == 0x207B && em.sup > 0;
  int n = sup ? zw_glyph(em.x * em.sup, em.y * em.sup, f->bold, 0x2212, box)
              : zw_glyph(em.x, em.y, f->bold, code, box);
  if (n < 0) return false;
  if (sup) box[1] += (int32_t)std::lround(em.rise);
  *g = zglyph{box[0], box[1], box[2], box[3], box[4], std::vector<uint8_t>((size_t)n)};
  if (n > 0) zw_glyph_take(g->cov.data());
  return true;
}

// Frees the page's record of the font.
void web_close(void* font) {
  delete static_cast<wfont*>(font);
}

} // namespace

const zglyphsrc web_glyphs = {web_open, web_render, web_close};
