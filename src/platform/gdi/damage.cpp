// SPDX-License-Identifier: GPL-3.0-or-later
// damage.cpp: which blocks of the frame anything has drawn into since a back end last took them,
// so that the back end compares only those with what it showed. Every write to a surface goes
// through the few routines that call gdi_damage: fills, lines, glyphs and the erase.
#include <algorithm>
#include <vector>

#include "gdiobj.h"

namespace {

// The frame watched (none until a back end first takes its blocks), its blocks across and down,
// and 1 for each block drawn into.
struct zdamage {
  zsurface f{nullptr, 0, 0, 0};
  int bw = 0, bh = 0;
  std::vector<uint8_t> b;
} dmg;

} // namespace

bool gdi_damage_on;

// Marks the blocks of the frame that the pixels [l, r) x [t, b) of the surface fall in, when the
// surface lies in the frame.
void gdi_damage_box(const zsurface* s, int64_t l, int64_t t, int64_t r, int64_t b) {
  const zsurface& f = dmg.f;
  if (s->stride != f.stride || s->px < f.px || s->px >= f.px + (ptrdiff_t)f.h * f.stride) return;
  ptrdiff_t off = s->px - f.px;
  int64_t oy = off / f.stride, ox = off % f.stride;
  l = std::max<int64_t>(l, 0) + ox, r = std::min<int64_t>(r, s->w) + ox;
  t = std::max<int64_t>(t, 0) + oy, b = std::min<int64_t>(b, s->h) + oy;
  l = std::max<int64_t>(l, 0), r = std::min<int64_t>(r, f.w);
  t = std::max<int64_t>(t, 0), b = std::min<int64_t>(b, f.h);
  if (l >= r || t >= b) return;
  for (int64_t y = t / GDI_BLOCK; y <= (b - 1) / GDI_BLOCK; y++)
    std::fill_n(&dmg.b[(size_t)y * dmg.bw + l / GDI_BLOCK], (r - 1) / GDI_BLOCK - l / GDI_BLOCK + 1,
                1);
}

// The blocks of the frame drawn into since the last call for it, and starts them again; every
// block when the frame is new (another buffer or size) or taken for the first time.
const uint8_t* gdi_damage_take(const zsurface* f, int* bw, int* bh) {
  static std::vector<uint8_t> taken;
  bool same = dmg.f.px == f->px && dmg.f.w == f->w && dmg.f.h == f->h && dmg.f.stride == f->stride;
  if (!same) {
    dmg.f = *f;
    dmg.bw = (f->w + GDI_BLOCK - 1) / GDI_BLOCK;
    dmg.bh = (f->h + GDI_BLOCK - 1) / GDI_BLOCK;
    dmg.b.assign((size_t)dmg.bw * dmg.bh, 1);
  }
  gdi_damage_on = true;
  taken.swap(dmg.b);
  dmg.b.assign(taken.size(), 0);
  *bw = dmg.bw;
  *bh = dmg.bh;
  return taken.data();
}
