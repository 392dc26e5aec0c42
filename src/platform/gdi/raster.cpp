// SPDX-License-Identifier: GPL-3.0-or-later
// raster.cpp: device contexts, pens and brushes, and the software rasteriser: black fills, lines
// and rectangles into a 32-bit pixel buffer, clipped to it, at the context's scale.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>

#include "gdiobj.h"

typedef __int128 i128;

namespace {

// The live objects and contexts, kept for the whole run (never destroyed, so nothing that is
// still selected or still drawn into is freed behind its user at exit).
auto& objs = *new std::unordered_map<zgdiobj*, std::unique_ptr<zgdiobj>>;
auto& dcs = *new std::unordered_map<zdc*, std::unique_ptr<zdc>>;

// The stock objects: every context's default pen and brush, and the black brush.
zgdiobj black_pen = {ZK_PEN, true, 0x000000, {}};
zgdiobj white_brush = {ZK_BRUSH, true, 0xFFFFFF, {}};
zgdiobj black_brush = {ZK_BRUSH, true, 0x000000, {}};

// The object behind a handle when it is a stock or live object, else null.
zgdiobj* live_obj(HGDIOBJ o) {
  if (o == &black_pen || o == &white_brush || o == &black_brush) return o;
  if (o && o == gdi_default_font()) return o;
  return objs.count(o) ? o : nullptr;
}

// Floor of n / d for d > 0.
i128 floordiv(i128 n, i128 d) {
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// Ceiling of n / d for d > 0.
i128 ceildiv(i128 n, i128 d) {
  return -floordiv(-n, d);
}

// The steps [*ilo, *ihi] of a line whose pixel lies on the surface, for a line of n major steps
// from major coordinate a0 (step sa) and minor m0 (step sm, k(i) minor steps at step i, see
// line()), alim and mlim the surface's extents along the two axes; false when there are none.
bool visible_steps(int64_t a0, int64_t sa, int64_t alim, int64_t m0, int64_t sm, int64_t mlim,
                   int64_t n, int64_t dm, int64_t bias, int64_t* ilo, int64_t* ihi) {
  i128 lo = sa > 0 ? -a0 : a0 - (alim - 1), hi = sa > 0 ? alim - 1 - a0 : a0;
  i128 klo = sm > 0 ? -m0 : m0 - (mlim - 1), khi = sm > 0 ? mlim - 1 - m0 : m0;
  lo = std::max<i128>(lo, 0);
  hi = std::min<i128>(hi, n - 1);
  klo = std::max<i128>(klo, 0);
  if (khi < klo || (dm == 0 && klo > 0)) return false;
  if (dm > 0) { // k(i) >= klo from the first step on, k(i) <= khi up to the last
    lo = std::max(lo, ceildiv(2 * (i128)n * klo - bias, 2 * (i128)dm));
    hi = std::min(hi, floordiv(2 * (i128)n * (khi + 1) - bias - 1, 2 * (i128)dm));
  }
  *ilo = (int64_t)lo;
  *ihi = (int64_t)hi;
  return lo <= hi;
}

// Draws the line from (x0, y0) to (x1, y1) without its end point, th pixels thick across its
// major axis (a run of th pixels from the line's pixel towards larger minor coordinates). Pixel i
// along the major axis (0 <= i < n, n the major length) lies k(i) = floor((2*i*dm + bias) / (2*n))
// minor steps from the start, dm the minor length. Tie rule: where the ideal line passes exactly
// midway between two pixels, the one with the smaller minor coordinate (upper, or left) is
// taken, so a line and its reverse cover the same pixels apart from the left-out end. Only the
// steps whose run reaches the surface are walked: the first one and its error term are found in
// closed form.
void line(const zsurface* s, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t px,
          int64_t th) {
  int64_t dx = x1 - x0, dy = y1 - y0;
  bool xmaj = std::llabs(dx) >= std::llabs(dy);
  int64_t a0 = xmaj ? x0 : y0, m0 = xmaj ? y0 : x0;
  int64_t n = std::llabs(xmaj ? dx : dy), dm = std::llabs(xmaj ? dy : dx);
  int64_t sa = (xmaj ? dx : dy) > 0 ? 1 : -1, sm = (xmaj ? dy : dx) >= 0 ? 1 : -1;
  int64_t alim = xmaj ? s->w : s->h, mlim = xmaj ? s->h : s->w;
  if (n == 0 || alim <= 0 || mlim <= 0) return;
  if (dm == 0 && th > 1) {
    // Level or upright and thick: the pixels form a box, filled a row at a time.
    int64_t lo = sa > 0 ? a0 : a0 - n + 1, hi = lo + n;
    if (xmaj)
      gdi_fill_px(s, lo, m0, hi, m0 + th, px);
    else
      gdi_fill_px(s, m0, lo, m0 + th, hi, px);
    return;
  }
  int64_t bias = sm > 0 ? n - 1 : n;
  int64_t ilo = 0, ihi = n - 1;
  bool inside =
      x0 >= 0 && x0 < s->w && x1 >= 0 && x1 < s->w && y0 >= 0 && y0 < s->h && y1 >= 0 && y1 < s->h;
  if (!inside &&
      !visible_steps(a0, sa, alim, m0 + th - 1, sm, mlim + th - 1, n, dm, bias, &ilo, &ihi))
    return;
  gdi_damage(s, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + th, std::max(y0, y1) + th);
  int64_t e = bias, m = m0;
  if (ilo > 0) {
    i128 t = 2 * (i128)ilo * dm + bias;
    e = (int64_t)(t % (2 * n));
    m += sm * (int64_t)(t / (2 * n));
  }
  int64_t a = a0 + sa * ilo, ma = xmaj ? 1 : s->stride, mm = xmaj ? s->stride : 1;
  uint32_t* p = s->px;
  if (inside && std::max(m0, xmaj ? y1 : x1) + th <= mlim) {
    // Every run lies on the surface: the same steps without a test per pixel.
    uint32_t* q = p + a0 * ma + m0 * mm;
    for (int64_t i = 0; i < n; i++) {
      for (int64_t j = 0; j < th; j++) q[j * mm] = px;
      q += sa * ma;
      e += 2 * dm;
      if (e >= 2 * n) {
        e -= 2 * n;
        q += sm * mm;
      }
    }
    return;
  }
  for (int64_t i = ilo; i <= ihi; i++) {
    if (th == 1) {
      if (a >= 0 && a < alim && m >= 0 && m < mlim) p[a * ma + m * mm] = px;
    } else if (a >= 0 && a < alim) {
      for (int64_t j = std::max<int64_t>(m, 0); j < std::min(m + th, mlim); j++)
        p[a * ma + j * mm] = px;
    }
    a += sa;
    e += 2 * dm;
    if (e >= 2 * n) {
      e -= 2 * n;
      m += sm;
    }
  }
}

// The pen's thickness at scale f: max(1, round(f)).
int64_t pen_width(double f) {
  return std::max<int64_t>(1, std::llround(f));
}

// The line at the context's scale. Along its major axis it covers the device pixels of the
// program's pixels it covers (the first one's, up to the end point's, left out, in either
// direction); across it the run of the pen's thickness is centred on the scaled program pixel. A
// line of the program that comes out shorter than a device pixel (below scale 1) keeps its first
// pixel. A context with a record notes where the line may have left ink.
void draw_line(zdc* dc, const zop& op) {
  double f = dc->f;
  if (f == 1) {
    line(dc->s, op.l, op.t, op.r, op.b, op.px, 1);
    if (dc->rec) gdi_rec_ink_line(dc, op.l, op.t, op.r, op.b, 1);
    return;
  }
  int64_t th = pen_width(f);
  double o = (f - (double)th) / 2 + 0.5;
  // At a whole scale the pen is f wide and o is 1/2, so a program pixel v starts at v * f: the
  // same pixel without the rounding, while v * f is exact in a double.
  int64_t fi = f <= 64 && f == (double)(int64_t)f ? (int64_t)f : 0;
  auto at = [&](int64_t v) {
    return fi && v > -(INT64_C(1) << 40) && v < (INT64_C(1) << 40) ? v * fi
                                                                   : gdi_floor((double)v * f + o);
  };
  // A pixel's far edge, less one, where the line runs towards smaller coordinates.
  auto major = [&](int64_t v, bool back) { return back ? at(v + 1) - 1 : at(v); };
  bool xmaj = std::llabs(op.r - op.l) >= std::llabs(op.b - op.t);
  int64_t x0 = xmaj ? major(op.l, op.r < op.l) : at(op.l);
  int64_t x1 = xmaj ? major(op.r, op.r < op.l) : at(op.r);
  int64_t y0 = xmaj ? at(op.t) : major(op.t, op.b < op.t);
  int64_t y1 = xmaj ? at(op.b) : major(op.b, op.b < op.t);
  if (x0 == x1 && y0 == y1) {
    if (xmaj)
      x1 += op.r > op.l ? 1 : -1;
    else
      y1 += op.b > op.t ? 1 : -1;
  }
  line(dc->s, x0, y0, x1, y1, op.px, th);
  if (dc->rec) gdi_rec_ink_line(dc, x0, y0, x1, y1, th);
}

// The rectangle at the context's scale: its edges scaled, its outline the pen's thickness.
// Returns the device pixels it may have changed.
zbox draw_rect(zdc* dc, const zop& op) {
  double f = dc->f;
  int64_t l = gdi_dev(f, op.l), t = gdi_dev(f, op.t), r = gdi_dev(f, op.r), b = gdi_dev(f, op.b);
  if (l == r || t == b) return zbox{0, 0, 0, 0};
  int64_t th = pen_width(f);
  gdi_fill_px(dc->s, l + th, t + th, r - th, b - th, op.px2);
  gdi_fill_px(dc->s, l, t, r, std::min(t + th, b), op.px);
  gdi_fill_px(dc->s, l, std::max(b - th, t), r, b, op.px);
  gdi_fill_px(dc->s, l, t, std::min(l + th, r), b, op.px);
  gdi_fill_px(dc->s, std::max(r - th, l), t, r, b, op.px);
  return zbox{l, t, r, b};
}

// Draws the operation, then keeps it in the context's record.
void draw_and_record(zdc* dc, zop op) {
  gdi_draw(dc, op);
  if (dc->rec) gdi_rec_add(dc, std::move(op));
}

} // namespace

namespace {
uint64_t ndrawn; // operations drawn so far
} // namespace

// The operations drawn so far.
uint64_t gdi_drawn(void) {
  return ndrawn;
}

// The operation drawn at the context's scale, without recording it. A context with a record
// notes where the operation may have left ink, and paints a black fill only where there may be
// ink to cover.
void gdi_draw(zdc* dc, const zop& op) {
  double f = dc->f;
  zbox d{0, 0, 0, 0};
  ++ndrawn;
  switch (op.kind) {
  case zop::FILL:
    d = zbox{gdi_dev(f, op.l), gdi_dev(f, op.t), gdi_dev(f, op.r), gdi_dev(f, op.b)};
    if (op.px == GDI_BLACK && dc->rec) {
      gdi_rec_erase(dc, d.l, d.t, d.r, d.b);
      return;
    }
    gdi_fill_px(dc->s, d.l, d.t, d.r, d.b, op.px);
    break;
  case zop::LINE:
    draw_line(dc, op);
    return;
  case zop::RECT:
    d = draw_rect(dc, op);
    break;
  case zop::TEXT:
    d = gdi_draw_text(dc, op);
    break;
  }
  if (dc->rec) gdi_rec_ink(dc, d.l, d.t, d.r, d.b);
}

// Fills [l, r) x [t, b) with the pixel value, clipped to the surface.
void gdi_fill_px(const zsurface* s, int64_t l, int64_t t, int64_t r, int64_t b, uint32_t px) {
  l = std::max<int64_t>(l, 0);
  t = std::max<int64_t>(t, 0);
  r = std::min<int64_t>(r, s->w);
  b = std::min<int64_t>(b, s->h);
  if (l >= r || t >= b) return;
  gdi_damage(s, l, t, r, b);
  // The first row by hand, the others copied from it.
  uint32_t* first = s->px + t * s->stride;
  std::fill(first + l, first + r, px);
  for (int64_t y = t + 1; y < b; y++)
    std::memcpy(s->px + y * s->stride + l, first + l, (size_t)(r - l) * sizeof *first);
}

// The context behind a handle when it may draw (known and not released), else null.
zdc* gdi_dc_live(HDC hdc) {
  auto it = dcs.find(hdc);
  return it != dcs.end() && it->second->valid ? it->second.get() : nullptr;
}

// Puts a new object into the table of live objects and returns its handle.
HGDIOBJ gdi_obj_add(zgdiobj obj) {
  auto o = std::make_unique<zgdiobj>(obj);
  zgdiobj* h = o.get();
  objs.emplace(h, std::move(o));
  return h;
}

// Makes a device context that draws into the surface; the surface must outlive the context.
HDC gdi_dc_create(const zsurface* s) {
  if (!s) return nullptr;
  auto dc = std::make_unique<zdc>(zdc{s,
                                      true,
                                      &black_pen,
                                      &white_brush,
                                      gdi_default_font(),
                                      OPAQUE,
                                      RGB(0, 0, 0),
                                      {0, 0},
                                      1.0,
                                      nullptr});
  zdc* h = dc.get();
  dcs.emplace(h, std::move(dc));
  return h;
}

// Frees a context made by gdi_dc_create, with its record.
void gdi_dc_delete(HDC hdc) {
  auto it = dcs.find(hdc);
  if (it == dcs.end()) return;
  gdi_rec_free(it->second->rec);
  dcs.erase(it);
}

// Marks the context usable (1) or released (0); a released context draws nothing.
void gdi_dc_set_valid(HDC hdc, bool valid) {
  auto it = dcs.find(hdc);
  if (it != dcs.end()) it->second->valid = valid;
}

// The surface a context draws into, or null for a null context.
const zsurface* gdi_dc_surface(HDC hdc) {
  auto it = dcs.find(hdc);
  return it != dcs.end() ? it->second->s : nullptr;
}

// Draws from now on at scale f; a scale that is not a positive number is taken as 1.
void gdi_dc_set_scale(HDC hdc, double f) {
  auto it = dcs.find(hdc);
  if (it != dcs.end()) it->second->f = f > 0 && std::isfinite(f) ? f : 1;
}

// Moves the context to the surface at scale f and draws its record there again.
void gdi_dc_redraw(HDC hdc, const zsurface* s, double f) {
  auto it = dcs.find(hdc);
  if (it == dcs.end() || !s) return;
  it->second->s = s;
  gdi_dc_set_scale(hdc, f);
  gdi_rec_replay(it->second.get());
}

// Fills the rectangle [l, r) x [t, b) with a colour, clipped to the surface.
void gdi_fill(HDC hdc, int l, int t, int r, int b, COLORREF color) {
  if (zdc* dc = gdi_dc_live(hdc))
    draw_and_record(dc, zop{zop::FILL, l, t, r, b, gdi_pixel(color), 0, {l, t, r, b}, {}, {}});
}

// A stock drawing object, such as the black brush.
HGDIOBJ GetStockObject(int which) {
  return which == BLACK_BRUSH ? &black_brush : nullptr;
}

// A pen of the given style, width and colour.
// NOTE: every pen draws solid lines one pixel wide, whatever its style and width.
HPEN CreatePen(int style, int width, COLORREF color) {
  (void)style;
  (void)width;
  return gdi_obj_add({ZK_PEN, false, color & 0xFFFFFFu, nullptr});
}

// A brush of the given colour.
HBRUSH CreateSolidBrush(COLORREF color) {
  return gdi_obj_add({ZK_BRUSH, false, color & 0xFFFFFFu, nullptr});
}

// Frees a pen, font or brush; returns non-zero on success. A context that still has it selected
// falls back to its default of that kind. Stock objects stay.
BOOL DeleteObject(HGDIOBJ obj) {
  zgdiobj* o = live_obj(obj);
  if (!o) return 0;
  if (o->stock) return 1;
  for (auto& [h, dc] : dcs) {
    if (dc->pen == o) dc->pen = &black_pen;
    if (dc->brush == o) dc->brush = &white_brush;
    if (dc->font == o) dc->font = gdi_default_font();
  }
  objs.erase(o);
  return 1;
}

// Selects a pen, brush or font into the context; returns the one it replaces.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  zdc* dc = gdi_dc_live(hdc);
  zgdiobj* o = live_obj(obj);
  if (!dc || !o) return nullptr;
  zgdiobj*& slot = o->kind == ZK_PEN ? dc->pen : o->kind == ZK_BRUSH ? dc->brush : dc->font;
  return std::exchange(slot, o);
}

// Sets the background mode of text; returns the previous mode.
int SetBkMode(HDC hdc, int mode) {
  zdc* dc = gdi_dc_live(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->bkmode, mode);
}

// Sets the text colour; returns the previous one.
COLORREF SetTextColor(HDC hdc, COLORREF color) {
  zdc* dc = gdi_dc_live(hdc);
  if (!dc) return 0xFFFFFFFFu;
  return std::exchange(dc->text, color & 0xFFFFFFu);
}

// Paints a rectangle of the given size with a raster operation (BLACKNESS). A negative width or
// height reaches left or up from (x, y): the rectangle is normalised.
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  zdc* dc = gdi_dc_live(hdc);
  if (!dc || rop != BLACKNESS) return 0;
  int64_t l = x, t = y, r = (int64_t)x + w, b = (int64_t)y + h;
  zbox bx{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
  draw_and_record(dc, zop{zop::FILL, bx.l, bx.t, bx.r, bx.b, GDI_BLACK, 0, bx, {}, {}});
  return 1;
}

// Turns the n points into device pixels: each coordinate's edge at the scale, as drawn.
BOOL LPtoDP(HDC hdc, POINT* pts, int n) {
  zdc* dc = gdi_dc_live(hdc);
  if (!dc) return 0;
  for (int i = 0; i < n; ++i)
    pts[i] = {(int32_t)gdi_dev(dc->f, pts[i].x), (int32_t)gdi_dev(dc->f, pts[i].y)};
  return 1;
}

// Sets the current position, returning the previous one in old when it is not null.
BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
  zdc* dc = gdi_dc_live(hdc);
  if (!dc) return 0;
  if (old) *old = dc->cur;
  dc->cur = {x, y};
  return 1;
}

// Draws a line from the current position to (x, y), end point left out, and moves there.
BOOL LineTo(HDC hdc, int x, int y) {
  zdc* dc = gdi_dc_live(hdc);
  if (!dc) return 0;
  // Where the line may leave ink: two of the program's pixels around it cover the pen's run at
  // every scale.
  int64_t x0 = dc->cur.x, y0 = dc->cur.y;
  zbox bx{std::min<int64_t>(x0, x) - 2, std::min<int64_t>(y0, y) - 2, std::max<int64_t>(x0, x) + 3,
          std::max<int64_t>(y0, y) + 3};
  if (x0 != x || y0 != y)
    draw_and_record(dc, zop{zop::LINE, x0, y0, x, y, gdi_pixel(dc->pen->color), 0, bx, {}, {}});
  dc->cur = {x, y};
  return 1;
}

// Fills the rectangle [left, right) x [top, bottom) with the brush's colour: at every scale the
// device pixels of the program's pixels it covers. Swapped corners are normalised.
int FillRect(HDC hdc, const RECT* rc, HBRUSH brush) {
  zgdiobj* o = live_obj(brush);
  if (!rc || !o || o->kind != ZK_BRUSH || !gdi_dc_live(hdc)) return 0;
  gdi_fill(hdc, std::min(rc->left, rc->right), std::min(rc->top, rc->bottom),
           std::max(rc->left, rc->right), std::max(rc->top, rc->bottom), o->color);
  return 1;
}

// Draws a rectangle covering x in [l, r-1] and y in [t, b-1]: outline in the current pen, inside
// in the current brush (white unless another is selected). Swapped corners are normalised.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  zdc* dc = gdi_dc_live(hdc);
  if (!dc) return 0;
  int64_t l = std::min(left, right), r = std::max(left, right);
  int64_t t = std::min(top, bottom), b = std::max(top, bottom);
  if (l == r || t == b) return 1;
  draw_and_record(dc, zop{zop::RECT,
                          l,
                          t,
                          r,
                          b,
                          gdi_pixel(dc->pen->color),
                          gdi_pixel(dc->brush->color),
                          {l, t, r, b},
                          {},
                          {}});
  return 1;
}
