// SPDX-License-Identifier: GPL-3.0-or-later
// erase_test.cpp: a context with a record paints a black fill only where it drew since its
// surface was last black, and leaves the pixels that painting the whole box gives: lines of
// every slope and thickness, rectangles, text and fills, on and over the surface's edges, at
// scales where device pixels fall on and off the tiles' edges.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "fixture.h"

namespace {

// A bold font of the face at the program's size.
HFONT font(const char* face) {
  LOGFONTA lf = {};
  lf.lfHeight = 20;
  lf.lfWidth = 10;
  lf.lfWeight = 700;
  std::strcpy(lf.lfFaceName, face);
  return CreateFontIndirectA(&lf);
}

// Draws the same random operation into both contexts, the second erasing whole boxes.
struct twin {
  HDC dc[2];
  template <class F> void both(F f) {
    for (int k = 0; k < 2; k++) {
      gdi_set_whole_erase(k == 1);
      f(dc[k]);
    }
    gdi_set_whole_erase(false);
  }
};

TEST(Erase, BlackFillLeavesThePixelsOfTheWholeFill) {
  const int W = 100, H = 80;
  HFONT fonts[2] = {font("Arial"), font("Symbol")};
  const char* texts[] = {"E1", "Yg", "(  )", "Re Y", "W"};
  for (double f : {1.0, 1.5, 3.0, 0.5, 2.25, 1.25}) {
    SCOPED_TRACE(f);
    int w = (int)gdi_dev(f, W), h = (int)gdi_dev(f, H);
    guarded a(w, h), b(w, h);
    twin t{{a.dc, b.dc}};
    gdi_dc_record(a.dc, W, H);
    gdi_dc_record(b.dc, W, H);
    gdi_dc_redraw(a.dc, &a.s, f);
    gdi_dc_redraw(b.dc, &b.s, f);
    std::mt19937 rng(7);
    auto co = [&rng](int lo, int hi) { return lo + (int)(rng() % (unsigned)(hi - lo + 1)); };
    int erases = 0, differ = 0;
    for (int i = 0; i < 4000 && differ == 0; i++) {
      int kind = co(0, 9), x0 = co(-8, W + 8), y0 = co(-8, H + 8), x1 = co(-8, W + 8),
          y1 = co(-8, H + 8);
      COLORREF c = RGB(co(0, 255), co(0, 255), co(0, 255));
      if (kind < 4) {
        // Short lines mostly, some long ones across the surface.
        if (kind > 0) x1 = x0 + co(-9, 9), y1 = y0 + co(-9, 9);
        HPEN pen = CreatePen(PS_SOLID, 1, c);
        t.both([&](HDC dc) {
          SelectObject(dc, pen);
          MoveToEx(dc, x0, y0, nullptr);
          LineTo(dc, x1, y1);
        });
        DeleteObject(pen);
      } else if (kind == 4) {
        int x2 = x0 + co(0, 12), y2 = y0 + co(0, 12);
        HPEN pen = CreatePen(PS_SOLID, 1, c);
        t.both([&](HDC dc) {
          SelectObject(dc, pen);
          Rectangle(dc, x0, y0, x2, y2);
        });
        DeleteObject(pen);
      } else if (kind == 5) {
        const char* s = texts[co(0, 4)];
        int k = co(0, 1), mode = co(0, 1) ? OPAQUE : TRANSPARENT;
        t.both([&](HDC dc) {
          SelectObject(dc, fonts[k]);
          SetBkMode(dc, mode);
          SetTextColor(dc, c);
          TextOutA(dc, x0, y0, s, (int)std::strlen(s));
        });
      } else if (kind == 6) {
        t.both([&](HDC dc) { gdi_fill(dc, x0, y0, x1, y1, c); });
      } else {
        // Now and then the whole area, so that the tiles are clear again.
        erases++;
        int ew = co(-30, 30), eh = co(-30, 30);
        if (co(0, 5) == 0) x0 = y0 = -1, ew = W + 2, eh = H + 2;
        t.both([&](HDC dc) { PatBlt(dc, x0, y0, ew, eh, BLACKNESS); });
      }
      if (kind < 7) continue;
      for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) differ += a.at(x, y) != b.at(x, y);
      EXPECT_EQ(differ, 0) << "after operation " << i;
    }
    EXPECT_GT(erases, 1000);
    EXPECT_TRUE(a.guard_ok() && b.guard_ok());
  }
  for (HFONT fo : fonts) DeleteObject(fo);
}

// A context that keeps a record takes its surface as it finds it: before anything is drawn
// again over black, a black fill paints every pixel of its box, whatever the surface held.
TEST(Erase, BeforeTheFirstRedrawAFillPaintsItsWholeBox) {
  guarded g(21, 13);
  gdi_dc_record(g.dc, 21, 13);
  PatBlt(g.dc, 1, 2, 18, 9, BLACKNESS);
  int left = 0;
  for (int y = 0; y < 13; y++) {
    for (int x = 0; x < 21; x++) {
      bool in = x >= 1 && x < 19 && y >= 2 && y < 11;
      left += g.at(x, y) != (in ? 0u : BG);
    }
  }
  EXPECT_EQ(left, 0);
  EXPECT_TRUE(g.guard_ok());
}

} // namespace
