// SPDX-License-Identifier: GPL-3.0-or-later
// raster_test.cpp: the pixel rules of lines, rectangles and black fills, clipping, colours, and
// what null and released contexts do; the mixing of a glyph's coverage into the pixels.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "fixture.h"
#include "gdi/gdiobj.h"

typedef __int128 i128;

// The pixels of the line from (x0, y0) to (x1, y1), end point left out, that lie on a w x h
// surface, worked out column by column (row by row for steep lines) from the ideal line: the
// nearest pixel, and of two equally near ones the one with the smaller coordinate.
static pixset ref_line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int w, int h) {
  pixset p;
  int64_t dx = x1 - x0, dy = y1 - y0;
  bool xmaj = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  int64_t a0 = xmaj ? x0 : y0, m0 = xmaj ? y0 : x0, da = xmaj ? dx : dy, dm = xmaj ? dy : dx;
  int64_t n = da < 0 ? -da : da;
  int alim = xmaj ? w : h, mlim = xmaj ? h : w;
  for (int a = 0; a < alim && n > 0; a++) {
    int64_t i = da > 0 ? a - a0 : a0 - a;
    if (i < 0 || i >= n) continue;
    i128 num = (i128)i * dm; // minor offset num / n, rounded to nearest, ties downward
    i128 q = num >= 0 ? num / n : -((-num + n - 1) / n);
    i128 r = num - q * n;
    if (2 * r > n) q++;
    i128 m = m0 + q;
    if (m >= 0 && m < mlim) p.insert(xmaj ? std::make_pair(a, (int)m) : std::make_pair((int)m, a));
  }
  return p;
}

// Draws one line with a fresh current position.
static void draw(guarded& t, int x0, int y0, int x1, int y1) {
  MoveToEx(t.dc, x0, y0, nullptr);
  LineTo(t.dc, x1, y1);
}

struct linecase {
  int x0, y0, x1, y1;
  pixset want;
};

TEST(GdiLine, PixelsByHand) {
  const linecase cases[] = {
      {1, 1, 5, 1, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},                 // right
      {5, 3, 1, 3, {{5, 3}, {4, 3}, {3, 3}, {2, 3}}},                 // left
      {2, 0, 2, 4, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},                 // down
      {4, 4, 4, 1, {{4, 4}, {4, 3}, {4, 2}}},                         // up
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},                         // down right
      {6, 4, 4, 2, {{6, 4}, {5, 3}}},                                 // up left
      {0, 4, 2, 2, {{0, 4}, {1, 3}}},                                 // up right
      {6, 0, 3, 3, {{6, 0}, {5, 1}, {4, 2}}},                         // down left
      {2, 2, 3, 2, {{2, 2}}},                                         // length 1
      {3, 3, 3, 3, {}},                                               // length 0
      {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},                 // tie at x = 2: upper
      {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},                 // the same line reversed
      {1, 0, 2, 4, {{1, 0}, {1, 1}, {1, 2}, {2, 3}}},                 // steep tie: left
      {0, 3, 6, 1, {{0, 3}, {1, 3}, {2, 2}, {3, 2}, {4, 2}, {5, 1}}}, // shallow, rising
  };
  guarded t(7, 5);
  SelectObject(t.dc, CreatePen(PS_SOLID, 1, RGB(9, 9, 9)));
  for (const linecase& c : cases) {
    t.clear();
    draw(t, c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(t.drawn(), c.want) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
  }
}

TEST(GdiLine, EveryShortLineMatchesTheReference) {
  guarded t(7, 5);
  for (int x0 = -3; x0 < 11; x0++)
    for (int y0 = -3; y0 < 9; y0++)
      for (int x1 = -3; x1 < 11; x1++)
        for (int y1 = -3; y1 < 9; y1++) {
          t.clear();
          draw(t, x0, y0, x1, y1);
          ASSERT_EQ(t.drawn(), ref_line(x0, y0, x1, y1, 7, 5))
              << x0 << "," << y0 << " -> " << x1 << "," << y1;
        }
  EXPECT_TRUE(t.guard_ok());
}

TEST(GdiLine, HugeLinesDrawTheirVisiblePixelsOnly) {
  const int lo = INT32_MIN, hi = INT32_MAX;
  const int cases[][4] = {
      {-2000000000, 1, 2000000000, 3},
      {2000000000, 3, -2000000000, 1},
      {lo, lo, hi, hi},
      {hi, hi, lo, lo},
      {lo, hi, hi, lo},
      {3, lo, 4, hi},
      {hi, 2, lo, 2},
      {-5, lo + 7, 9, hi - 3},
      {lo, 0, 6, 4},
      {1000000007, -999999937, -1234567891, 1876543210},
      {-2147483000, 2147480000, 2147483000, -2147480003},
  };
  for (const auto& c : cases) {
    guarded t(7, 5);
    draw(t, c[0], c[1], c[2], c[3]);
    EXPECT_EQ(t.drawn(), ref_line(c[0], c[1], c[2], c[3], 7, 5))
        << c[0] << "," << c[1] << " -> " << c[2] << "," << c[3];
    EXPECT_TRUE(t.guard_ok());
  }
}

TEST(GdiLine, ClippingDoesNotMoveThePixels) {
  // The same huge line on a 7 x 5 surface and, shifted by (20, 10), on a 40 x 30 one.
  const int cases[][4] = {{-2000000000, 1, 2000000000, 3},
                          {-2000000000, -1999999996, 2000000000, 2000000000},
                          {5, -2100000000, 1, 2100000000},
                          {-1999999999, 4, 1999999999, -3}};
  for (const auto& c : cases) {
    guarded small(7, 5), big(40, 30);
    draw(small, c[0], c[1], c[2], c[3]);
    draw(big, c[0] + 20, c[1] + 10, c[2] + 20, c[3] + 10);
    pixset window;
    for (auto [x, y] : big.drawn())
      if (x >= 20 && x < 27 && y >= 10 && y < 15) window.insert({x - 20, y - 10});
    EXPECT_FALSE(small.drawn().empty()) << c[0] << "," << c[1] << " -> " << c[2] << "," << c[3];
    EXPECT_EQ(small.drawn(), window) << c[0] << "," << c[1] << " -> " << c[2] << "," << c[3];
  }
}

TEST(GdiLine, CurrentPositionFollowsLineTo) {
  guarded t(7, 5);
  POINT old = {-1, -1};
  MoveToEx(t.dc, 1, 2, &old);
  EXPECT_EQ(old.x, 0);
  EXPECT_EQ(old.y, 0);
  LineTo(t.dc, 5, 3);
  MoveToEx(t.dc, 0, 0, &old);
  EXPECT_EQ(old.x, 5);
  EXPECT_EQ(old.y, 3);
  LineTo(t.dc, INT32_MAX, INT32_MIN);
  MoveToEx(t.dc, 0, 0, &old);
  EXPECT_EQ(old.x, INT32_MAX);
  EXPECT_EQ(old.y, INT32_MIN);
}

TEST(GdiLine, PolylineLeavesOutOnlyItsLastPoint) {
  guarded t(7, 5);
  MoveToEx(t.dc, 0, 0, nullptr);
  LineTo(t.dc, 4, 0);
  LineTo(t.dc, 4, 3);
  LineTo(t.dc, 1, 3);
  pixset want = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {4, 2}, {4, 3}, {3, 3}, {2, 3}};
  EXPECT_EQ(t.drawn(), want);
}

TEST(GdiColour, ChannelOrderFromColorref) {
  EXPECT_EQ(gdi_pixel(RGB(1, 2, 3)), 0x010203u);
  guarded t(7, 5);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  SelectObject(t.dc, pen);
  draw(t, 0, 1, 3, 1);
  EXPECT_EQ(t.at(0, 1), 0x010203u);
  EXPECT_EQ(t.at(2, 1), 0x010203u);
  gdi_fill(t.dc, 5, 3, 6, 4, RGB(0xA0, 0xB0, 0xC0));
  EXPECT_EQ(t.at(5, 3), 0xA0B0C0u);
  EXPECT_EQ(t.drawn(), (pixset{{0, 1}, {1, 1}, {2, 1}, {5, 3}}));
  DeleteObject(pen);
}

TEST(GdiRect, EdgesInPenInsideWhite) {
  const uint32_t P = 0x0A0B0C;
  const int cases[][4] = {{1, 1, 5, 4}, {5, 4, 1, 1}, {5, 1, 1, 4}, {1, 4, 5, 1}};
  for (const auto& c : cases) {
    guarded t(7, 5);
    SelectObject(t.dc, CreatePen(PS_SOLID, 1, RGB(0x0A, 0x0B, 0x0C)));
    Rectangle(t.dc, c[0], c[1], c[2], c[3]);
    for (int y = 0; y < 5; y++)
      for (int x = 0; x < 7; x++) {
        bool in = x >= 1 && x <= 4 && y >= 1 && y <= 3;
        bool edge = in && (x == 1 || x == 4 || y == 1 || y == 3);
        uint32_t want = !in ? BG : edge ? P : 0xFFFFFFu;
        EXPECT_EQ(t.at(x, y), want) << "rect " << c[0] << "," << c[1] << "," << c[2] << "," << c[3]
                                    << " at " << x << "," << y;
      }
  }
}

TEST(GdiRect, ThinEmptyAndClipped) {
  guarded t(7, 5);
  SelectObject(t.dc, CreatePen(PS_SOLID, 1, RGB(9, 0, 0)));
  Rectangle(t.dc, 2, 1, 3, 4); // one column wide: the outline alone
  EXPECT_EQ(t.drawn(), (pixset{{2, 1}, {2, 2}, {2, 3}}));
  EXPECT_EQ(t.at(2, 2), 0x090000u);
  t.clear();
  Rectangle(t.dc, 2, 1, 2, 4); // no width: nothing
  EXPECT_TRUE(t.drawn().empty());
  Rectangle(t.dc, -10, -10, 3, 3); // the right and bottom edges show
  for (int y = 0; y < 5; y++)
    for (int x = 0; x < 7; x++) {
      uint32_t want = x > 2 || y > 2 ? BG : x == 2 || y == 2 ? 0x090000u : 0xFFFFFFu;
      EXPECT_EQ(t.at(x, y), want) << x << "," << y;
    }
  Rectangle(t.dc, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX); // the inside covers it all
  for (int y = 0; y < 5; y++)
    for (int x = 0; x < 7; x++) EXPECT_EQ(t.at(x, y), 0xFFFFFFu);
  EXPECT_TRUE(t.guard_ok());
}

TEST(GdiRect, SelectedBrushFillsTheInside) {
  guarded t(7, 5);
  HGDIOBJ old = SelectObject(t.dc, GetStockObject(BLACK_BRUSH));
  EXPECT_NE(old, nullptr);
  Rectangle(t.dc, 0, 0, 4, 4);
  EXPECT_EQ(t.at(1, 1), 0u);
  EXPECT_EQ(SelectObject(t.dc, old), GetStockObject(BLACK_BRUSH));
  Rectangle(t.dc, 0, 0, 4, 4);
  EXPECT_EQ(t.at(1, 1), 0xFFFFFFu);
}

TEST(GdiPatBlt, ExtentsAndNegativeSizes) {
  struct {
    int x, y, w, h;
    int l, t, r, b; // the black area expected, clipped
  } cases[] = {
      {1, 1, 3, 2, 1, 1, 4, 3},
      {4, 3, -3, -2, 1, 1, 4, 3},
      {4, 1, -3, 2, 1, 1, 4, 3},
      {0, 0, 0, 5, 0, 0, 0, 0},
      {-5, -5, INT32_MAX, INT32_MAX, 0, 0, 7, 5},
      {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, 0, 0, 7, 5},
      {INT32_MIN, 2, INT32_MAX, 1, 0, 0, 0, 0},
      {6, 4, 100, 100, 6, 4, 7, 5},
  };
  for (const auto& c : cases) {
    guarded t(7, 5);
    EXPECT_TRUE(PatBlt(t.dc, c.x, c.y, c.w, c.h, BLACKNESS));
    pixset want;
    for (int y = c.t; y < c.b; y++)
      for (int x = c.l; x < c.r; x++) want.insert({x, y});
    EXPECT_EQ(t.drawn(), want) << c.x << "," << c.y << "," << c.w << "," << c.h;
    for (auto [x, y] : want) EXPECT_EQ(t.at(x, y), 0u);
    EXPECT_TRUE(t.guard_ok());
  }
  guarded t(7, 5);
  EXPECT_FALSE(PatBlt(t.dc, 0, 0, 7, 5, 0x00FF0062)); // only black fills are known
  EXPECT_TRUE(t.drawn().empty());
}

// Every drawing call on the context; the results that should all be failures.
static int draw_all(HDC dc) {
  int ok = 0;
  ok += MoveToEx(dc, 0, 0, nullptr);
  ok += LineTo(dc, 6, 4);
  ok += Rectangle(dc, 0, 0, 7, 5);
  ok += PatBlt(dc, 0, 0, 7, 5, BLACKNESS);
  ok += TextOutA(dc, 0, 0, "E", 1);
  gdi_fill(dc, 0, 0, 7, 5, RGB(1, 1, 1));
  return ok;
}

TEST(GdiContext, NullAndReleasedDrawNothing) {
  guarded t(7, 5);
  gdi_dc_set_valid(t.dc, false);
  EXPECT_EQ(draw_all(t.dc), 0);
  EXPECT_EQ(SelectObject(t.dc, GetStockObject(BLACK_BRUSH)), nullptr);
  EXPECT_TRUE(t.drawn().empty());
  EXPECT_EQ(gdi_dc_surface(t.dc), &t.s);
  EXPECT_EQ(draw_all(nullptr), 0);
  EXPECT_EQ(SelectObject(nullptr, GetStockObject(BLACK_BRUSH)), nullptr);
  EXPECT_EQ(SetBkMode(nullptr, TRANSPARENT), 0);
  EXPECT_EQ(gdi_dc_surface(nullptr), nullptr);
  gdi_dc_set_valid(t.dc, true); // usable again: the same calls draw
  EXPECT_EQ(draw_all(t.dc), 5);
  EXPECT_FALSE(t.drawn().empty());
}

TEST(GdiObjects, SelectReturnsThePreviousOfItsKind) {
  guarded t(7, 5);
  HPEN a = CreatePen(PS_SOLID, 1, RGB(0, 9, 0)), b = CreatePen(PS_SOLID, 1, RGB(9, 0, 0));
  LOGFONTA lf = {};
  lf.lfHeight = 20;
  HFONT f = CreateFontIndirectA(&lf);
  HGDIOBJ defpen = SelectObject(t.dc, a);
  EXPECT_NE(defpen, nullptr);
  HGDIOBJ deffont = SelectObject(t.dc, f);
  EXPECT_NE(deffont, nullptr);
  EXPECT_NE(deffont, defpen);
  EXPECT_EQ(SelectObject(t.dc, b), a);
  EXPECT_EQ(SelectObject(t.dc, deffont), f);
  EXPECT_EQ(SelectObject(t.dc, defpen), b);
  EXPECT_EQ(SelectObject(t.dc, nullptr), nullptr);
  EXPECT_EQ(SetBkMode(t.dc, TRANSPARENT), (int)OPAQUE);
  EXPECT_EQ(SetBkMode(t.dc, OPAQUE), (int)TRANSPARENT);
  EXPECT_EQ(SetTextColor(t.dc, RGB(1, 2, 3)), 0u);
  EXPECT_EQ(SetTextColor(t.dc, 0), RGB(1, 2, 3));
  EXPECT_TRUE(DeleteObject(a));
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_TRUE(DeleteObject(f));
}

TEST(GdiObjects, DeletingFreesOnceAndNeverStockObjects) {
  guarded t(7, 5);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 200, 0));
  SelectObject(t.dc, pen);
  draw(t, 0, 0, 2, 0);
  EXPECT_EQ(t.at(0, 0), 0x00C800u);
  EXPECT_TRUE(DeleteObject(pen)); // still selected: the context falls back to its black pen
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(SelectObject(t.dc, pen), nullptr);
  draw(t, 0, 1, 2, 1);
  EXPECT_EQ(t.at(0, 1), 0u);
  EXPECT_FALSE(DeleteObject(nullptr));
  HGDIOBJ black = GetStockObject(BLACK_BRUSH);
  EXPECT_TRUE(DeleteObject(black));
  EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
  EXPECT_NE(SelectObject(t.dc, black), nullptr);
  EXPECT_EQ(GetStockObject(12345), nullptr);
}

// One channel of a glyph's pixel: colour s and pixel d mixed by the coverage c.
static uint32_t ref_mix(uint32_t s, uint32_t d, uint32_t c) {
  if (c == 0) return d;
  uint32_t out = 0;
  for (int sh = 0; sh < 24; sh += 8)
    out |= ((((s >> sh) & 255) * c + ((d >> sh) & 255) * (255 - c) + 127) / 255) << sh;
  return out;
}

// The mix at each level of instructions the processor has (AVX2's eight at a time, SSE2's four,
// one by one), back to the widest when the test ends.
struct GdiBlend : ::testing::Test {
  void TearDown() override { gdi_set_blend_level(2); }
  template <class F> void each(F f) {
    for (int l = 2; l >= 0; l--) {
      if (gdi_set_blend_level(l) != l) continue;
      SCOPED_TRACE(l);
      f();
    }
  }
};

// Every colour, pixel and coverage mixed as one channel of a glyph's pixel is
// (colour * cov + pixel * (255 - cov) + 127) / 255, in rows of every length up to 19 from every
// start (the processor's eight or four at a time and the rest through a mask or one by one),
// through runs of no and of full coverage; a pixel of coverage 0 is left as it was, top byte too,
// the others get a top byte of 0.
TEST_F(GdiBlend, EveryChannelValueMixesByItsCoverage) {
  std::vector<uint8_t> cov;
  for (int c = 0; c < 256; c++) cov.push_back((uint8_t)(c * 37 % 256));
  cov.insert(cov.begin() + 100, 19, 0);
  cov.insert(cov.begin() + 40, 19, 255);
  cov.insert(cov.begin() + 7, 9, 255);
  each([&] {
    size_t bad = 0;
    for (uint32_t s = 0; s < 256; s++) {
      uint32_t color = s | (255 - s) << 8 | (s * 7 % 256) << 16;
      for (uint32_t d = 0; d < 256; d += s % 2 ? 1 : 3) {
        std::vector<uint32_t> row(cov.size()), want(cov.size());
        for (size_t i = 0; i < row.size(); i++) {
          row[i] = (d ^ (uint32_t)i) % 256 | d << 8 | (uint32_t)(i * 5 % 256) << 16 |
                   (i % 3 ? 0xA5000000u : 0);
          want[i] = ref_mix(color, row[i], cov[i]);
        }
        for (size_t i = 0, len = 1 + s % 19; i < row.size(); i += len, len = len % 19 + 1)
          gdi_blend_row(row.data() + i, cov.data() + i, (int64_t)std::min(len, row.size() - i),
                        color);
        for (size_t i = 0; i < row.size(); i++) bad += row[i] != want[i];
      }
    }
    EXPECT_EQ(bad, 0u);
  });
}

// A glyph's block mixed at once: w x h pixels of a wider surface by coverage rows of their own
// stride, for widths on both sides of eight and four; nothing beside, above or below the block
// changes. The block also lies in the buffer's last pixels, so that a sanitised build sees a
// write beyond them.
TEST_F(GdiBlend, ABlockMixesItsRowsAndNothingElse) {
  const int SW = 40, SH = 9, CS = 23;
  each([&] {
    for (int w : {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 23}) {
      for (int h : {1, 2, 5}) {
        for (bool corner : {false, true}) {
          SCOPED_TRACE(testing::Message() << w << " x " << h << (corner ? " in the corner" : ""));
          std::vector<uint32_t> px(SW * SH), want;
          std::vector<uint8_t> cov(CS * h);
          for (size_t i = 0; i < px.size(); i++) px[i] = (uint32_t)(i * 2654435761u) | 0x5A000000u;
          for (size_t i = 0; i < cov.size(); i++)
            cov[i] = i % 5 == 0 ? 0 : i % 7 == 0 ? 255 : (uint8_t)(i * 89);
          want = px;
          const int x0 = corner ? SW - w : 3, y0 = corner ? SH - h : 2;
          const uint32_t color = 0x00C81E64;
          for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
              uint32_t& p = want[(y0 + y) * SW + x0 + x];
              p = ref_mix(color, p, cov[y * CS + x]);
            }
          gdi_blend(px.data() + y0 * SW + x0, SW, cov.data(), CS, w, h, color);
          EXPECT_EQ(px, want);
        }
      }
    }
  });
}

// A block whose last pixel and last coverage lie just before a page that may be neither read
// nor written: the mix touches nothing past either, at any width (a fault ends the test).
TEST_F(GdiBlend, ABlockTouchesNothingPastItsEnd) {
  const size_t page = (size_t)sysconf(_SC_PAGESIZE);
  auto* mem =
      (uint8_t*)mmap(nullptr, 4 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  ASSERT_EQ(mprotect(mem + page, page, PROT_NONE), 0);
  ASSERT_EQ(mprotect(mem + 3 * page, page, PROT_NONE), 0);
  auto* end = (uint32_t*)(mem + page);
  uint8_t* cend = mem + 3 * page;
  each([&] {
    for (int w = 1; w <= 19; w++)
      for (int h : {1, 3}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const int stride = 24;
        uint32_t* px = end - ((h - 1) * stride + w);
        uint8_t* cov = cend - (h * w);
        for (int i = 0; i < h * w; i++) cov[i] = (uint8_t)(i % 3 ? 200 : 0);
        px[(h - 1) * stride + w - 1] = 0x00FFFFFF;
        gdi_blend(px, stride, cov, w, w, h, 0);
        uint32_t want = ref_mix(0, 0x00FFFFFF, cov[h * w - 1]);
        EXPECT_EQ(px[(h - 1) * stride + w - 1], want);
      }
  });
  munmap(mem, 4 * page);
}

// A device coordinate rounds down as std::floor does, on both sides of 0, at whole numbers and
// just off them, up to and past 2^52 where a double holds no fraction any more, and for the
// edges the scaled contexts work out (v * f + 0.5 for scales that fall between pixels).
TEST(GdiFloor, RoundsDownAsFloorDoes) {
  const double p52 = 4503599627370496.0;
  std::vector<double> xs = {0.0,
                            -0.0,
                            0.5,
                            -0.5,
                            1.0,
                            -1.0,
                            2.999999,
                            -2.000001,
                            1e15 + 0.5,
                            -1e15 - 0.5,
                            p52 - 0.5,
                            -p52 + 0.5,
                            p52,
                            -p52,
                            p52 + 2,
                            -p52 - 2,
                            1.0e18,
                            -1.0e18,
                            std::nextafter(1.0, 0.0),
                            std::nextafter(-1.0, -2.0)};
  for (double f : {0.5, 1.25, 1.5, 2.25, 3.0, 3.7})
    for (int64_t v = -3000; v <= 3000; v += 7) xs.push_back((double)v * f + 0.5);
  for (double x : xs) EXPECT_EQ(gdi_floor(x), (int64_t)std::floor(x)) << x;
}
