// SPDX-License-Identifier: GPL-3.0-or-later
// The labels of the density frame and of the Re/Im panel at fractional scales: each glyph and
// each bar is drawn once, apart from its neighbours (no bar split in two, no glyph touching the
// next), and its ink stays in the label's place.
#include <array>
#include <cmath>

#include "backend.h"
#include "pngread.h"
#include "runprog.h"

namespace {

class Labels : public Scratch, public ::testing::WithParamInterface<double> {};

// A label: its area in the program's pixels (client coordinates), its colour, the glyphs and
// bars it is made of, and the area that must hold its ink.
struct label {
  const char* name;
  int l, t, r, b;
  std::array<int, 3> rgb;
  int parts;
  int il, ir; // the columns its ink may take, in the program's pixels
};

// With the shipped file: the density axis at y 580, the panel's at 250; |psi|^2 drawn as
// bar, psi, bar, 2 from x = 7, "Re" and "Im" from x = 8 with their psi behind them.
const label labels[] = {
    {"|psi|^2", 0, 548, 40, 578, {255, 255, 255}, 4, 7, 40},
    {"Re psi", 0, 200, 40, 224, {255, 255, 0}, 3, 8, 40},
    {"Im psi", 0, 224, 40, 248, {0, 255, 0}, 3, 8, 40},
};

// The runs of columns of the label's area that hold its colour at more than half its strength;
// the first and last inked columns in l and r (device pixels).
int runs(const std::vector<uint8_t>& px, int w, double f, const label& lb, int* l, int* r) {
  int x0 = (int)std::floor(lb.l * f), x1 = (int)std::ceil(lb.r * f);
  int y0 = (int)std::floor(lb.t * f), y1 = (int)std::ceil(lb.b * f);
  int n = 0;
  bool was = false;
  *l = -1;
  *r = -1;
  for (int x = x0; x < x1; ++x) {
    bool ink = false;
    for (int y = y0; y < y1 && !ink; ++y) {
      const uint8_t* p = &px[((size_t)y * w + x) * 3];
      bool all = true;
      for (int c = 0; c < 3; ++c) all = all && (lb.rgb[c] ? p[c] > 127 : p[c] < 64);
      ink = all;
    }
    if (ink && !was) ++n;
    if (ink) {
      if (*l < 0) *l = x;
      *r = x;
    }
    was = ink;
  }
  return n;
}

TEST_P(Labels, EachPartDrawnOnceApartAndInItsPlace) {
  double f = GetParam();
  write_params(params({}));
  std::string fs = std::to_string(f);
  ASSERT_EQ(runprog("scale " + fs + " get key P at 20 key ESC run png out.png"), 0);
  int w, h;
  auto px = readpng("out.png", &w, &h);
  ASSERT_EQ(w, (int)gdi_dev(f, 1007));
  for (const label& lb : labels) {
    int l, r;
    EXPECT_EQ(runs(px, w, f, lb, &l, &r), lb.parts) << lb.name << " at " << f;
    EXPECT_GE(l, (int)std::floor(lb.il * f) - 1) << lb.name << " at " << f;
    EXPECT_LT(r, (int)std::ceil(lb.ir * f) + 1) << lb.name << " at " << f;
  }
}

// The scale of the picture itself, the fractional scales of windows of common sizes (1200 x 900
// gives 1.19), and a large one.
INSTANTIATE_TEST_SUITE_P(Scales, Labels, ::testing::Values(1.0, 1.19, 1.3, 1.7, 2.6));

} // namespace
