// record.cpp: the record of what a context drew, in the program's coordinates, so that the same
// picture can be drawn again at another scale when the window changes size. A fill drops every
// operation whose ink it covers at every scale, so the record holds about one picture's worth of
// operations. Should it still grow past a bound (drawing outside every area that is erased, again
// and again), what the surface shows becomes the record's base picture, which is then enlarged
// or reduced pixel by pixel at the next scale, under the operations recorded after it.
#include <algorithm>
#include <vector>

#include "gdiobj.h"

// The operations since the base picture, over the program's w x h area; the base picture is
// bw x bh device pixels at scale bf (none while it is empty).
struct zrec {
  int64_t w, h;
  std::vector<zop> ops;
  std::vector<uint32_t> base;
  int bw, bh;
  double bf;
};

namespace {

const size_t MAX_OPS = 1 << 16;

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
  r.base.resize((size_t)s->w * s->h);
  for (int y = 0; y < s->h; y++)
    std::copy(s->px + (ptrdiff_t)y * s->stride, s->px + (ptrdiff_t)y * s->stride + s->w,
              r.base.begin() + (ptrdiff_t)y * s->w);
  r.bw = s->w;
  r.bh = s->h;
  r.bf = dc->f;
  r.ops.clear();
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
  return dc && dc->rec ? dc->rec->ops.size() : 0;
}

// Adds the operation: nothing when it leaves no ink in the area; a fill first drops what it
// covers, and the base picture too when it covers the whole area.
void gdi_rec_add(zdc* dc, zop op) {
  zrec& r = *dc->rec;
  op.box = cut(op.box, r);
  if (empty(op.box)) return;
  if (op.kind == zop::FILL) {
    r.ops.erase(std::remove_if(r.ops.begin(), r.ops.end(),
                               [&](const zop& o) { return inside(o.box, op.box); }),
                r.ops.end());
    if (inside(zbox{0, 0, r.w, r.h}, op.box)) r.base.clear();
  }
  r.ops.push_back(std::move(op));
  if (r.ops.size() > MAX_OPS) flatten(dc);
}

// Black, the base picture scaled from its own scale, then every operation in order.
void gdi_rec_replay(zdc* dc) {
  const zsurface* s = dc->s;
  gdi_fill_px(s, 0, 0, s->w, s->h, 0);
  if (!dc->rec) return;
  const zrec& r = *dc->rec;
  if (!r.base.empty()) {
    double k = r.bf / dc->f;
    for (int y = 0; y < s->h; y++) {
      int64_t by = (int64_t)((y + 0.5) * k);
      if (by >= r.bh) break;
      for (int x = 0; x < s->w; x++) {
        int64_t bx = (int64_t)((x + 0.5) * k);
        if (bx >= r.bw) break;
        s->px[(ptrdiff_t)y * s->stride + x] = r.base[(size_t)by * r.bw + bx];
      }
    }
  }
  for (const zop& op : r.ops) gdi_draw(dc, op);
}

// Frees a record.
void gdi_rec_free(zrec* rec) {
  delete rec;
}
