// SPDX-License-Identifier: GPL-3.0-or-later
// record.cpp: the record of what a context drew, in the program's coordinates, so that the same
// picture can be drawn again at another scale when the window changes size. A fill drops every
// operation whose ink it covers at every scale, so the record holds about one picture's worth of
// operations. Should it still grow past a bound (drawing outside every area that is erased, again
// and again), what the surface shows becomes the record's base picture, which is then enlarged
// or reduced pixel by pixel at the next scale, under the operations recorded after it.
// The record also keeps which tiles of the surface may hold ink, so that a black fill paints only
// those: a context that keeps a record owns its surface's pixels (the window's client area, drawn
// again from the record whenever it changes). A record may be kept and put back later, drawn
// again over what was drawn since (SaveDCPicture, RestoreDCPicture).
#include <algorithm>
#include <cstring>
#include <vector>

#include "gdiobj.h"

// The tiles of the surface that may hold ink (a pixel that is not black), TILE x TILE device
// pixels each, tw x th of them; bit j of a tile is set where its row j may hold ink, and every
// pixel of a row whose bit is clear is black.
// The map belongs to the surface at px of w x h pixels (stride apart): drawn into another, every
// tile counts as inked until the record is drawn again over black.
struct zink {
  const uint32_t* px = nullptr;
  int w = 0, h = 0, stride = 0, tw = 0, th = 0;
  std::vector<uint8_t> t;
};

// The operations since a base picture of bw x bh device pixels at scale bf (none while it is
// empty).
struct zpic {
  std::vector<zop> ops;
  std::vector<uint32_t> base;
  int bw, bh;
  double bf;
};

// The picture over the program's w x h area; where the surface holds ink; the picture kept to be
// put back (SaveDCPicture), when kept is set.
struct zrec {
  int64_t w, h;
  zpic pic;
  zink ink;
  bool kept;
  zpic back;
};

namespace {

const size_t MAX_OPS = 1 << 16;
const int TILE = GDI_TILE;
const uint8_t ALL = 0xFF; // a tile every row of which may hold ink
bool whole_erase;         // for the tests: every black fill paints its whole box

// Makes the map the surface's, every tile's rows v.
void ink_reset(zink& k, const zsurface* s, uint8_t v) {
  k.px = s->px;
  k.w = s->w;
  k.h = s->h;
  k.stride = s->stride;
  k.tw = (s->w + TILE - 1) / TILE;
  k.th = (s->h + TILE - 1) / TILE;
  k.t.assign((size_t)k.tw * k.th, v);
}

// The map of the context's surface; made anew, every tile inked, when it was another's.
zink& ink_of(zdc* dc) {
  zink& k = dc->rec->ink;
  const zsurface* s = dc->s;
  if (k.px != s->px || k.w != s->w || k.h != s->h || k.stride != s->stride) ink_reset(k, s, ALL);
  return k;
}

// Paints n pixels black, a tile's width at a time where it can: most runs are a tile or two
// wide, which a call to memset for each row of them costs more than the writing.
inline void black(uint32_t* p, int64_t n) {
  if constexpr (GDI_BLACK != 0) {
    std::fill_n(p, n, GDI_BLACK);
    return;
  }
  for (; n >= TILE; n -= TILE, p += TILE) std::memset(p, 0, TILE * sizeof *p);
  if (n > 0) std::memset(p, 0, (size_t)n * sizeof *p);
}

// Cuts the device box to the surface; false when nothing of it is left.
bool on_surface(const zsurface* s, int64_t* l, int64_t* t, int64_t* r, int64_t* b) {
  *l = std::max<int64_t>(*l, 0);
  *t = std::max<int64_t>(*t, 0);
  *r = std::min<int64_t>(*r, s->w);
  *b = std::min<int64_t>(*b, s->h);
  return *l < *r && *t < *b;
}

// The box cut to the record's area.
zbox cut(const zbox& b, const zrec& r) {
  return zbox{std::max<int64_t>(b.l, 0), std::max<int64_t>(b.t, 0), std::min(b.r, r.w),
              std::min(b.b, r.h)};
}

// True when the box holds no pixel.
bool empty(const zbox& b) {
  return b.l >= b.r || b.t >= b.b;
}

// True when the box a lies inside the box b.
bool inside(const zbox& a, const zbox& b) {
  return a.l >= b.l && a.t >= b.t && a.r <= b.r && a.b <= b.b;
}

// Makes what the surface shows the base picture and empties the list.
void flatten(zdc* dc) {
  zrec& r = *dc->rec;
  const zsurface* s = dc->s;
  r.pic.base.resize((size_t)s->w * s->h);
  for (int y = 0; y < s->h; y++)
    std::copy(s->px + (ptrdiff_t)y * s->stride, s->px + (ptrdiff_t)y * s->stride + s->w,
              r.pic.base.begin() + (ptrdiff_t)y * s->w);
  r.pic.bw = s->w;
  r.pic.bh = s->h;
  r.pic.bf = dc->f;
  r.pic.ops.clear();
}

} // namespace

// Starts the record of the context, or gives its area anew.
void gdi_dc_record(HDC hdc, int w, int h) {
  zdc* dc = gdi_dc_live(hdc);
  if (!dc) return;
  if (!dc->rec) dc->rec = new zrec{};
  dc->rec->w = std::max(w, 0);
  dc->rec->h = std::max(h, 0);
}

// Number of operations the record holds.
size_t gdi_dc_record_size(HDC hdc) {
  zdc* dc = gdi_dc_live(hdc);
  return dc && dc->rec ? dc->rec->pic.ops.size() : 0;
}

// Adds the operation: nothing when it leaves no ink in the area; a fill first drops what it
// covers, and the base picture too when it covers the whole area.
void gdi_rec_add(zdc* dc, zop op) {
  zrec& r = *dc->rec;
  op.box = cut(op.box, r);
  if (empty(op.box)) return;
  if (op.kind == zop::FILL) {
    r.pic.ops.erase(std::remove_if(r.pic.ops.begin(), r.pic.ops.end(),
                                   [&](const zop& o) { return inside(o.box, op.box); }),
                    r.pic.ops.end());
    if (inside(zbox{0, 0, r.w, r.h}, op.box)) r.pic.base.clear();
  }
  r.pic.ops.push_back(std::move(op));
  if (r.pic.ops.size() > MAX_OPS) flatten(dc);
}

// Black, the base picture scaled from its own scale, then every operation in order.
void gdi_rec_replay(zdc* dc) {
  const zsurface* s = dc->s;
  gdi_fill_px(s, 0, 0, s->w, s->h, GDI_BLACK);
  if (!dc->rec) return;
  zrec& r = *dc->rec;
  ink_reset(r.ink, s, 0);
  if (!r.pic.base.empty()) {
    gdi_rec_ink(dc, 0, 0, s->w, s->h);
    double k = r.pic.bf / dc->f;
    for (int y = 0; y < s->h; y++) {
      int64_t by = (int64_t)((y + 0.5) * k);
      if (by >= r.pic.bh) break;
      for (int x = 0; x < s->w; x++) {
        int64_t bx = (int64_t)((x + 0.5) * k);
        if (bx >= r.pic.bw) break;
        s->px[(ptrdiff_t)y * s->stride + x] = r.pic.base[(size_t)by * r.pic.bw + bx];
      }
    }
  }
  for (const zop& op : r.pic.ops) gdi_draw(dc, op);
}

// The bits of a tile's rows [a, b), 0 <= a <= b <= TILE.
inline uint8_t rows(int64_t a, int64_t b) {
  return (uint8_t)((1u << b) - (1u << a));
}

// ORs m into the n bytes from p, or ANDs them with m: eight at a time, which the compiler does
// not do by itself at the optimisation we build with.
template <bool OR> inline void mask_bytes(uint8_t* p, int64_t n, uint8_t m) {
  uint64_t mm = m * UINT64_C(0x0101010101010101);
  for (; n >= 8; n -= 8, p += 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    w = OR ? w | mm : w & mm;
    std::memcpy(p, &w, 8);
  }
  for (; n > 0; n--, p++) *p = OR ? *p | m : *p & m;
}

// The first tile from a before x1 with ink in the rows of box, else x1: eight tiles at a time
// across the black stretches between curves.
inline int64_t next_ink(const uint8_t* row, int64_t a, int64_t x1, uint8_t box) {
  uint64_t bb = box * UINT64_C(0x0101010101010101);
  for (; a + 8 <= x1; a += 8) {
    uint64_t w;
    std::memcpy(&w, row + a, 8);
    // NOTE: the first byte in memory is the lowest on the little-endian machines we build for.
    if (w & bb) return a + __builtin_ctzll(w & bb) / 8;
  }
  for (; a < x1; a++)
    if (row[a] & box) return a;
  return x1;
}

// Notes that the device pixels [l, r) x [t, b) may hold ink: their rows in their tiles.
void gdi_rec_ink(zdc* dc, int64_t l, int64_t t, int64_t r, int64_t b) {
  if (!on_surface(dc->s, &l, &t, &r, &b)) return;
  zink& k = ink_of(dc);
  int64_t x0 = l / TILE, x1 = (r - 1) / TILE + 1;
  for (int64_t ty = t / TILE; ty <= (b - 1) / TILE; ty++) {
    uint8_t m = rows(std::max(t - ty * TILE, (int64_t)0), std::min(b - ty * TILE, (int64_t)TILE));
    uint8_t* row = &k.t[(size_t)ty * k.tw];
    // Most boxes are a line's few pixels, in one tile; a row of tiles inked whole is set at once.
    if (x1 - x0 == 1)
      row[x0] |= m;
    else if (m == ALL)
      std::memset(row + x0, ALL, (size_t)(x1 - x0));
    else
      mask_bytes<true>(row + x0, x1 - x0, m);
  }
}

// Notes where the long slanted line of th-pixel runs from (x0, y0) to (x1, y1), its end point
// left out, may hold ink: a box for each TILE pixels along its major axis, so that it marks the
// tiles it passes through rather than every tile of its box.
// NOTE: the ends lie within 2^24 of the surface, so no product below overflows.
void gdi_rec_ink_slant(zdc* dc, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t th) {
  bool xmaj = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
  int64_t a0 = xmaj ? x0 : y0, m0 = xmaj ? y0 : x0;
  int64_t n = std::llabs(xmaj ? x1 - x0 : y1 - y0), dm = std::llabs(xmaj ? y1 - y0 : x1 - x0);
  int64_t sa = (xmaj ? x1 - x0 : y1 - y0) > 0 ? 1 : -1,
          sm = (xmaj ? y1 - y0 : x1 - x0) >= 0 ? 1 : -1;
  // Pixel i lies floor((2 i dm + bias) / (2 n)) minor steps from the start, bias n - 1 or n:
  // between floor(i dm / n) and floor(i dm / n + 1/2).
  for (int64_t ia = 0; ia < n; ia += TILE) {
    int64_t ib = std::min(ia + TILE, n) - 1;
    int64_t klo = ia * dm / n, khi = (2 * ib * dm + n) / (2 * n);
    int64_t alo = std::min(a0 + sa * ia, a0 + sa * ib), ahi = std::max(a0 + sa * ia, a0 + sa * ib);
    int64_t mlo = std::min(m0 + sm * klo, m0 + sm * khi),
            mhi = std::max(m0 + sm * klo, m0 + sm * khi);
    if (xmaj)
      gdi_rec_ink(dc, alo, mlo, ahi + 1, mhi + th);
    else
      gdi_rec_ink(dc, mlo, alo, mhi + th, ahi + 1);
  }
}

// Paints black the rows of [l, r) x [t, b) that lie in inked rows of tiles, run by run of tiles
// with the same rows along each row of tiles; the rows the box covers across whole tiles are
// black then.
void gdi_rec_erase(zdc* dc, int64_t l, int64_t t, int64_t r, int64_t b) {
  const zsurface* s = dc->s;
  if (!on_surface(s, &l, &t, &r, &b)) return;
  zink& k = ink_of(dc);
  if (whole_erase) gdi_fill_px(s, l, t, r, b, GDI_BLACK);
  int64_t x0 = l / TILE, x1 = (r - 1) / TILE + 1;
  // A tile at the surface's right edge is covered across once its part on the surface is.
  int64_t cx0 = (l + TILE - 1) / TILE, cx1 = r == s->w ? k.tw : r / TILE;
  for (int64_t ty = t / TILE; ty <= (b - 1) / TILE; ty++) {
    uint8_t* row = &k.t[(size_t)ty * k.tw];
    int64_t y0 = std::max(t, ty * TILE), y1 = std::min(b, ty * TILE + TILE);
    uint8_t box = rows(y0 - ty * TILE, y1 - ty * TILE);
    for (int64_t a = next_ink(row, x0, x1, box); a < x1; a = next_ink(row, a, x1, box)) {
      uint8_t m = row[a] & box;
      int64_t c = a + 1;
      while (c < x1 && (row[c] & box) == m) c++;
      int64_t xl = std::max(l, a * TILE), xr = std::min(r, c * TILE);
      gdi_damage(s, xl, y0, xr, y1);
      for (int64_t y = y0; y < y1; y++)
        if (m >> (y - ty * TILE) & 1) black(s->px + y * s->stride + xl, xr - xl);
      a = c;
    }
    if (cx0 < cx1) mask_bytes<false>(row + cx0, cx1 - cx0, (uint8_t)~box);
  }
}

// Keeps the record of the context's picture, to be put back.
BOOL SaveDCPicture(HDC hdc) {
  zdc* dc = gdi_dc_live(hdc);
  if (!dc || !dc->rec) return 0;
  dc->rec->back = dc->rec->pic;
  dc->rec->kept = true;
  return 1;
}

// Puts the kept record back and draws it again over black, at the context's scale.
BOOL RestoreDCPicture(HDC hdc) {
  zdc* dc = gdi_dc_live(hdc);
  if (!dc || !dc->rec || !dc->rec->kept) return 0;
  dc->rec->pic = std::move(dc->rec->back);
  dc->rec->back = zpic{};
  dc->rec->kept = false;
  gdi_rec_replay(dc);
  return 1;
}

// For the tests: with on, every black fill of a context with a record paints its whole box.
void gdi_set_whole_erase(bool on) {
  whole_erase = on;
}

// Frees a record.
void gdi_rec_free(zrec* rec) {
  delete rec;
}
