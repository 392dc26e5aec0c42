// SPDX-License-Identifier: GPL-3.0-or-later
// scale_test.cpp: the same drawing at another scale: lines, rectangles and fills at f times their
// place and round(f) pixels thick, text from the fonts at f times their size, and the record that
// draws a picture again at a new scale as if it had been drawn there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <array>
#include <functional>
#include <map>

#include "fixture.h"

namespace {

// A bold font of the face, height by width, as the program makes its fonts.
HFONT font(const char* face, int height, int width) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfWeight = 700;
  lf.lfPitchAndFamily = 0x22;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

// Draws into a surface at scale f.
void at_scale(guarded& t, double f, const std::function<void(HDC)>& draw) {
  t.clear();
  gdi_dc_set_scale(t.dc, f);
  draw(t.dc);
}

// The number of pixels of big that are not the pixel of small at half their place.
int not_doubled(guarded& small, guarded& big) {
  int n = 0;
  for (int y = 0; y < big.h; y++)
    for (int x = 0; x < big.w; x++) n += big.at(x, y) != small.at(x / 2, y / 2);
  return n;
}

// Draws a line in a pen of its own colour.
void line(HDC dc, int x0, int y0, int x1, int y1) {
  SelectObject(dc, CreatePen(PS_SOLID, 1, RGB(200, 10, 10)));
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

} // namespace

// Level lines, axes, handle boxes, dotted marks and fills: at scale 2 every pixel of scale 1 is
// the 2 x 2 block at twice its place, so each lies at twice its coordinates, two pixels thick.
TEST(Scale, AxesBoxesAndFillsLieAtTwiceTheirPlaceTwoPixelsThick) {
  const struct {
    const char* what;
    std::function<void(HDC)> draw;
  } cases[] = {
      {"level line", [](HDC dc) { line(dc, 3, 7, 40, 7); }},
      {"level line leftwards", [](HDC dc) { line(dc, 40, 9, 3, 9); }},
      {"axis upwards", [](HDC dc) { line(dc, 12, 30, 12, 2); }},
      {"chart axes",
       [](HDC dc) {
         line(dc, 5, 4, 5, 30);
         LineTo(dc, 41, 30);
       }},
      {"dotted mark",
       [](HDC dc) {
         for (int y = 2; y < 30; y += 4) line(dc, 20, y, 20, y + 1);
       }},
      {"handle box", [](HDC dc) { Rectangle(dc, 10, 10, 21, 21); }},
      {"small box", [](HDC dc) { Rectangle(dc, 30, 3, 37, 10); }},
      {"black fill over a box",
       [](HDC dc) {
         Rectangle(dc, 2, 2, 30, 20);
         PatBlt(dc, 5, 6, 10, 8, BLACKNESS);
       }},
      {"colour fill", [](HDC dc) { gdi_fill(dc, 4, 5, 17, 9, RGB(1, 2, 3)); }},
  };
  guarded one(48, 34), two(96, 68);
  for (const auto& c : cases) {
    at_scale(one, 1, c.draw);
    at_scale(two, 2, c.draw);
    ASSERT_FALSE(one.drawn().empty()) << c.what;
    EXPECT_EQ(not_doubled(one, two), 0) << c.what;
    EXPECT_TRUE(two.guard_ok()) << c.what;
  }
}

// Every straight line has the same thickness along its whole length: round(f) pixels across its
// major axis in every column (row, for a steep line) it covers.
TEST(Scale, NoLineChangesItsThicknessAlongItsLength) {
  const int lines[][4] = {{2, 5, 60, 5}, {2, 5, 60, 9},   {2, 30, 60, 11}, {60, 3, 2, 40},
                          {7, 2, 9, 40}, {30, 40, 40, 2}, {3, 3, 40, 40},  {5, 17, 61, 18}};
  for (double f : {1.5, 2.0, 2.5, 3.0}) {
    guarded t((int)(70 * f), (int)(50 * f));
    int th = (int)std::lround(f);
    for (const auto& l : lines) {
      at_scale(t, f, [&](HDC dc) { line(dc, l[0], l[1], l[2], l[3]); });
      bool xmaj = std::abs(l[2] - l[0]) >= std::abs(l[3] - l[1]);
      std::map<int, int> across; // pixels in each column (row) of a shallow (steep) line
      for (auto [x, y] : t.drawn()) across[xmaj ? x : y]++;
      ASSERT_FALSE(across.empty());
      for (auto [at, n] : across)
        EXPECT_EQ(n, th) << "f=" << f << " line " << l[0] << "," << l[1] << " -> " << l[2] << ","
                         << l[3] << " at " << at;
    }
  }
}

// Text comes from the same font at twice its size: the ink box of each text is within two
// pixels of twice the box at scale 1, while its extent stays in the program's pixels.
TEST(Scale, TextInkBoxesAreTwiceTheirSize) {
  HFONT arial = font("Arial", 20, 10), symbol = font("Symbol", 20, 10),
        small = font("Arial", 16, 0);
  const struct {
    HFONT f;
    const char* text;
  } cases[] = {{arial, "E1 = 0.8123"},       {arial, "U"},    {symbol, "Y"},
               {small, "splitting E2 - E1"}, {small, "1e-3"}, {arial, "(     )"}};
  guarded one(200, 40), two(400, 80);
  for (const auto& c : cases) {
    auto draw = [&](HDC dc) {
      PatBlt(dc, 0, 0, 400, 80, BLACKNESS);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(255, 255, 255));
      SelectObject(dc, c.f);
      TextOutA(dc, 10, 8, c.text, (int)strlen(c.text));
    };
    auto box = [](guarded& t) {
      int l = INT32_MAX, tp = INT32_MAX, r = -1, b = -1;
      for (int y = 0; y < t.h; y++)
        for (int x = 0; x < t.w; x++)
          if (t.at(x, y) & 0xFF) {
            l = std::min(l, x), r = std::max(r, x + 1), tp = std::min(tp, y),
            b = std::max(b, y + 1);
          }
      return std::array<int, 4>{l, tp, r, b};
    };
    at_scale(one, 1, draw);
    auto b1 = box(one);
    at_scale(two, 2, draw);
    auto b2 = box(two);
    ASSERT_GT(b1[2], b1[0]) << c.text;
    // The left and top edges follow the pen's place and the baseline: within a pixel.
    for (int i = 0; i < 4; i++)
      EXPECT_NEAR(b2[i], 2 * b1[i], i < 2 ? 1 : 2) << c.text << " edge " << i;
    SIZE sz;
    GetTextExtentPoint32A(two.dc, c.text, (int)strlen(c.text), &sz);
    SIZE sz1;
    GetTextExtentPoint32A(one.dc, c.text, (int)strlen(c.text), &sz1);
    EXPECT_EQ(sz.cx, sz1.cx) << "extents stay in the program's pixels";
  }
}

// A scene drawn at scale 1 and then drawn again from its record at another scale is the scene
// drawn at that scale from the start; the record keeps only what the later fills left visible.
TEST(Scale, RecordDrawsThePictureAgainAsIfDrawnThere) {
  HFONT arial = font("Arial", 20, 10);
  auto scene = [&](HDC dc, int step) {
    PatBlt(dc, 0, 0, 80, 60, BLACKNESS);
    SelectObject(dc, CreatePen(PS_SOLID, 1, RGB(0, 200, 255)));
    MoveToEx(dc, 2, 50, nullptr);
    for (int x = 2; x < 78; x += 3) LineTo(dc, x, 30 + (int)(20 * std::sin(0.2 * x + step)));
    Rectangle(dc, 40 + step, 10, 47 + step, 17);
    SetBkMode(dc, step % 2 ? OPAQUE : TRANSPARENT);
    SetTextColor(dc, RGB(255, 0, 0));
    SelectObject(dc, arial);
    TextOutA(dc, 4, 4, "E1", 2);
    line(dc, 0, 78, 99, 79); // below the erased areas: stays
    // Lines along the edges inside a box that the next scene erases: at some scales their runs
    // reach a device pixel beyond the box's, which stays.
    PatBlt(dc, 11, 63, 59, 13, BLACKNESS);
    int x = 12 + 8 * step, y = 64 + 2 * step;
    line(dc, x, 63, x + 5, 63);
    line(dc, x + 5, 75, x, 75);
    line(dc, 11, y, 11, y + 2);
    line(dc, 69, y + 2, 69, y);
  };
  for (double f : {2.0, 1.5, 0.5, 3.25}) {
    int w = (int)gdi_dev(f, 100), h = (int)gdi_dev(f, 80);
    guarded one(100, 80), live(w, h), again(w, h);
    gdi_dc_record(one.dc, 100, 80);
    gdi_dc_set_scale(live.dc, f);
    live.clear();
    PatBlt(live.dc, 0, 0, 100, 80, BLACKNESS);
    for (int step = 0; step < 5; step++) {
      scene(one.dc, step);
      scene(live.dc, step);
    }
    // Every scene erases the one before, apart from the line below it.
    size_t one_scene = gdi_dc_record_size(one.dc);
    scene(one.dc, 5);
    scene(live.dc, 5);
    EXPECT_LE(gdi_dc_record_size(one.dc), one_scene + 5) << f;
    gdi_dc_redraw(one.dc, &again.s, f);
    int differ = 0;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) differ += again.at(x, y) != live.at(x, y);
    EXPECT_EQ(differ, 0) << "f=" << f;
    EXPECT_TRUE(again.guard_ok() && live.guard_ok());
  }
}

// A record that is never erased stops growing at its bound: what is on the surface becomes its
// base picture, which the next drawing at the same scale shows as it was.
TEST(Scale, RecordStaysBoundedWhenNothingIsErased) {
  guarded t(64, 64);
  gdi_dc_record(t.dc, 64, 64);
  HPEN pens[2] = {CreatePen(PS_SOLID, 1, RGB(255, 255, 255)), CreatePen(PS_SOLID, 1, RGB(9, 7, 0))};
  for (int i = 0; i < 70000; i++) {
    SelectObject(t.dc, pens[i % 2]);
    MoveToEx(t.dc, i % 64, (i / 64) % 64, nullptr);
    LineTo(t.dc, (i * 7) % 64, (i * 13) % 64);
  }
  EXPECT_LE(gdi_dc_record_size(t.dc), 65536u + 1);
  std::vector<uint32_t> before(t.buf);
  gdi_dc_redraw(t.dc, &t.s, 1);
  EXPECT_TRUE(t.buf == before);
}

// A picture kept is put back exactly over whatever was drawn since, a fill of the whole area too
// (which drops the record's operations and its base picture), also when the record holds a base
// picture; it is put back once; a context that keeps no record keeps nothing.
TEST(Scale, APictureKeptIsPutBackAsItWas) {
  for (int n : {200, 70000}) {
    SCOPED_TRACE(n);
    guarded t(64, 64);
    gdi_dc_record(t.dc, 64, 64);
    PatBlt(t.dc, 0, 0, 64, 64, BLACKNESS);
    HPEN pens[2] = {CreatePen(PS_SOLID, 1, RGB(255, 255, 255)),
                    CreatePen(PS_SOLID, 1, RGB(9, 7, 0))};
    for (int i = 0; i < n; i++) {
      SelectObject(t.dc, pens[i % 2]);
      MoveToEx(t.dc, i % 64, (i / 64) % 64, nullptr);
      LineTo(t.dc, (i * 7) % 64, (i * 13) % 64);
    }
    std::vector<uint32_t> before(t.buf);
    ASSERT_TRUE(SaveDCPicture(t.dc));
    HBRUSH dark = CreateSolidBrush(RGB(32, 32, 32));
    RECT all = {0, 0, 64, 64};
    FillRect(t.dc, &all, dark);
    Rectangle(t.dc, 10, 10, 50, 40);
    TextOutA(t.dc, 12, 12, "Keys", 4);
    EXPECT_FALSE(t.buf == before);
    EXPECT_TRUE(RestoreDCPicture(t.dc));
    EXPECT_TRUE(t.buf == before);
    EXPECT_FALSE(RestoreDCPicture(t.dc)) << "put back once";
    EXPECT_TRUE(t.guard_ok());
  }
  guarded plain(8, 8);
  EXPECT_FALSE(SaveDCPicture(plain.dc));
  EXPECT_FALSE(RestoreDCPicture(plain.dc));
}
