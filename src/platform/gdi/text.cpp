// SPDX-License-Identifier: GPL-3.0-or-later
// text.cpp: fonts and text over a glyph source. A font description becomes a request to the
// source (glyphs.h), whose sized font gives the cell and the glyphs; the glyphs of a font are
// cached on first use and drawn anti-aliased over the buffer in the text colour.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "gdi/glyphs.h"
#include "gdiobj.h"

namespace {

// A glyph of the cache: rendered once, on first use.
struct cached {
  bool done;
  zglyph g;
};

} // namespace

// The places between two pixels at which a glyph of a scaled font is rendered: quarters.
const int NSUB = 4;

// A font sized at one scale: the source's sized font (null when none is usable), its cell in
// device pixels and the glyphs drawn so far, at each quarter of a pixel (at scale 1 only the
// first: there every pen lies on a pixel).
struct zface {
  void* sized = nullptr;
  int height = 0, ascent = 0;
  std::array<std::array<cached, 256>, NSUB> glyphs{};
};

// A font: the source and request it was made from, sized at scale 1 (the program's metrics,
// and its glyphs at scale 1) and at the last other scale it was drawn at.
struct zfont {
  const zglyphsrc* src;
  zfontreq req;
  bool symbol;
  zface base, scaled;
  double at = 0; // the scale of scaled, 0 while there is none
  ~zfont() {
    for (zface* fc : {&base, &scaled})
      if (fc->sized) src->close(fc->sized);
  }
};

namespace {

// NOTE: ZARN_GLYPHS names the source of the build (freetype_glyphs natively, baked_glyphs in the
// browser); tests may change it with gdi_set_glyphs.
const zglyphsrc* source = &ZARN_GLYPHS;
zgdiobj default_font = {ZK_FONT, true, 0, nullptr};

// The Greek letters the Symbol font shows for the Latin letters A to Z and a to z.
const uint16_t symbol_upper[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                   0x3D1, 0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1,
                                   0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
const uint16_t symbol_lower[26] = {0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9,
                                   0x3D5, 0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1,
                                   0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};

// The glyph of a byte in the font at one of its sizes, moved sub quarters of a pixel right,
// rendered on first use.
const zglyph& glyph(zfont* f, zface* fc, unsigned char c, int sub = 0) {
  cached& e = fc->glyphs[sub][c];
  if (!e.done) {
    e.done = true;
    uint32_t code = gdi_char_code(f->symbol, c);
    bool ok = sub == 0 ? f->src->render(fc->sized, code, &e.g)
                       : f->src->render_at(fc->sized, code, (double)sub / NSUB, &e.g);
    if (!ok) e.g = zglyph{};
  }
  return e.g;
}

// The font sized for scale sc: its own size at 1, else made (again) when the scale changed;
// null when the source has none.
zface* face_at(zfont* f, double sc) {
  if (sc == 1) return &f->base;
  if (f->at != sc) {
    if (f->scaled.sized) f->src->close(f->scaled.sized);
    f->scaled = zface{};
    zfontreq req = f->req;
    req.scale = sc;
    f->scaled.sized = f->src->open(&req, &f->scaled.height, &f->scaled.ascent);
    f->at = sc;
  }
  return f->scaled.sized ? &f->scaled : nullptr;
}

// Draws the glyph with its pen position at (px, baseline), clipped to the surface.
void draw_glyph(const zsurface* s, const zglyph& g, int64_t px, int64_t base, uint32_t color) {
  int64_t x0 = px + g.left, y0 = base - g.top;
  int64_t gx0 = std::max<int64_t>(0, -x0), gx1 = std::min<int64_t>(g.w, s->w - x0);
  int64_t gy0 = std::max<int64_t>(0, -y0), gy1 = std::min<int64_t>(g.h, s->h - y0);
  if (gx0 >= gx1 || gy0 >= gy1) return;
  gdi_damage(s, x0 + gx0, y0 + gy0, x0 + gx1, y0 + gy1);
  gdi_blend(s->px + ((y0 + gy0) * s->stride + x0 + gx0), s->stride, g.cov.data() + gy0 * g.w + gx0,
            g.w, gx1 - gx0, gy1 - gy0, color);
}

// The font record selected into the context, made on first use for the default font; null when
// it has no usable font.
zfont* dc_font(const zdc* dc) {
  if (!dc->font->font) dc->font->font = gdi_font_make(nullptr);
  return dc->font->font->base.sized ? dc->font->font.get() : nullptr;
}

// Width in the program's pixels of the bytes in the font.
int64_t width_of(zfont* f, const char* text, int len) {
  int64_t w = 0;
  for (int i = 0; i < len; i++) w += glyph(f, &f->base, (unsigned char)text[i]).adv;
  return w;
}

} // namespace

// Fonts made from now on take their glyphs from the source.
void gdi_set_glyphs(const zglyphsrc* src) {
  source = src;
}

// The character code a byte stands for in a font (Latin-1 and the superscript minus, or Greek in
// the Symbol font).
uint32_t gdi_char_code(bool symbol, unsigned char c) {
  if (symbol && c >= 'A' && c <= 'Z') return symbol_upper[c - 'A'];
  if (symbol && c >= 'a' && c <= 'z') return symbol_lower[c - 'a'];
  return textchar(c);
}

// The source's request for a description: a height of 0 is 16, a weight of 600 or more is bold.
// NOTE: heights and widths beyond 1000 pixels are taken as 1000.
zfontreq gdi_font_req(const LOGFONTA* lf) {
  if (!lf) return zfontreq{16, 0, false};
  int h = lf->lfHeight == 0 ? 16 : (int)std::min(std::fabs((double)lf->lfHeight), 1000.0);
  int w = (int)std::min(std::fabs((double)lf->lfWidth), 1000.0);
  return zfontreq{lf->lfHeight < 0 ? -h : h, w, lf->lfWeight >= 600};
}

// The default font of every context (Liberation Sans regular, height 16).
zgdiobj* gdi_default_font(void) {
  return &default_font;
}

// Makes the text code's record for a font description (null: the default font).
std::shared_ptr<zfont> gdi_font_make(const LOGFONTA* lf) {
  auto f = std::make_shared<zfont>();
  f->src = source;
  if (lf) {
    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, lf->lfFaceName, LF_FACESIZE);
    f->symbol = strcasecmp(name, "Symbol") == 0;
  }
  f->req = gdi_font_req(lf);
  f->base.sized = source->open(&f->req, &f->base.height, &f->base.ascent);
  return f;
}

// Where the text may leave ink: each glyph's box at its pen position and, painted opaque, the
// cell; two pixels more all round for the glyphs' other hinting at other sizes, so that a device
// pixel more is left at every scale from 0.5 up.
zbox gdi_text_box(zfont* f, int64_t x, int64_t y, const std::string& text, bool opaque) {
  zbox b{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  auto add = [&b](int64_t l, int64_t t, int64_t r, int64_t bt) {
    b = zbox{std::min(b.l, l - 2), std::min(b.t, t - 2), std::max(b.r, r + 2),
             std::max(b.b, bt + 2)};
  };
  int64_t pen = x, base = y + f->base.ascent;
  for (unsigned char c : text) {
    const zglyph& g = glyph(f, &f->base, c);
    if (g.w > 0 && g.h > 0) add(pen + g.left, base - g.top, pen + g.left + g.w, base - g.top + g.h);
    pen += g.adv;
  }
  if (opaque && pen > x) add(x, y, pen, y + f->base.height);
  return b.l < b.r ? b : zbox{0, 0, 0, 0};
}

// Draws the text at the context's scale: the cell's top-left at (l, t) times the scale, each
// glyph of the scaled font at its pen position in the program's pixels times the scale, on the
// scaled font's baseline; an opaque cell is painted white first. Below scale 1, where the source
// can, a pen that falls between two pixels keeps its place to the nearest quarter: the glyph is
// rendered moved by that part of a pixel, so that glyphs a few pixels wide keep their even
// spacing; else the pen is rounded to a pixel. Returns the device pixels it may have changed:
// the glyphs' boxes and the cell.
// NOTE: above scale 1 a rounded pen is at most a small part of a glyph's width, and the page's
// glyphs (drawn by the browser at rounded pens) stay as close to these as its tests ask.
zbox gdi_draw_text(zdc* dc, const zop& op) {
  zbox b{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  auto add = [&b](int64_t l, int64_t t, int64_t r, int64_t bt) {
    b = zbox{std::min(b.l, l), std::min(b.t, t), std::max(b.r, r), std::max(b.b, bt)};
  };
  zfont* f = op.font.get();
  zface* fc = face_at(f, dc->f);
  if (!fc) return zbox{0, 0, 0, 0};
  double sc = dc->f;
  int64_t pen = op.l, top = gdi_dev(sc, op.t), base = top + fc->ascent;
  if (op.px2) {
    int64_t r = gdi_dev(sc, op.l + width_of(f, op.text.data(), (int)op.text.size()));
    gdi_fill_px(dc->s, gdi_dev(sc, op.l), top, r, gdi_dev(sc, op.t + f->base.height),
                gdi_pixel(0xFFFFFF));
    add(gdi_dev(sc, op.l), top, r, gdi_dev(sc, op.t + f->base.height));
  }
  bool sub = sc < 1 && f->src->render_at;
  for (unsigned char c : op.text) {
    int64_t x = gdi_dev(sc, pen);
    int frac = 0;
    if (sub) {
      int64_t q = (int64_t)std::floor((double)pen * sc * NSUB + 0.5);
      x = (int64_t)std::floor((double)q / NSUB);
      frac = (int)(q - x * NSUB);
    }
    const zglyph& g = glyph(f, fc, c, frac);
    draw_glyph(dc->s, g, x, base, op.px);
    add(x + g.left, base - g.top, x + g.left + g.w, base - g.top + g.h);
    pen += glyph(f, &f->base, c).adv;
  }
  return b;
}

// A font made from the description.
HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  if (!lf) return nullptr;
  return gdi_obj_add({ZK_FONT, false, 0, gdi_font_make(lf)});
}

// Width in pixels of the text in the context's current font (0 when no font is usable).
int gdi_text_width(HDC hdc, const char* text, int len) {
  zdc* dc = gdi_dc_live(hdc);
  zfont* f = dc && text && len > 0 ? dc_font(dc) : nullptr;
  return f ? (int)std::min<int64_t>(width_of(f, text, len), INT32_MAX) : 0;
}

// Width of the text and height of the cell in the context's current font (0 and 0 when no font
// is usable).
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int len, SIZE* size) {
  zdc* dc = gdi_dc_live(hdc);
  if (!dc || !size || len < 0 || (!text && len > 0)) return 0;
  zfont* f = dc_font(dc);
  size->cx = f && len > 0 ? (LONG)std::min<int64_t>(width_of(f, text, len), INT32_MAX) : 0;
  size->cy = f ? f->base.height : 0;
  return 1;
}

// Writes text with the top-left of its cell at (x, y) in the current font and text colour. The
// opaque background mode first paints the text's cell white.
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int len) {
  zdc* dc = gdi_dc_live(hdc);
  if (!dc || !text || len < 0) return 0;
  zfont* f = dc_font(dc);
  if (!f) return 0;
  zop op{zop::TEXT,
         x,
         y,
         0,
         0,
         gdi_pixel(dc->text),
         dc->bkmode == OPAQUE,
         {},
         dc->font->font,
         std::string(text, (size_t)len)};
  gdi_draw(dc, op);
  if (dc->rec) {
    op.box = gdi_text_box(f, x, y, op.text, op.px2);
    gdi_rec_add(dc, std::move(op));
  }
  return 1;
}
