// SPDX-License-Identifier: GPL-3.0-or-later
// damage_test.cpp: the blocks of a frame that the drawing layer reports as drawn into hold every
// pixel that changed since they were last taken, for contexts on surfaces inside the frame (a
// client area off the frame's corner, with a record, at several scales, and a bar along its top),
// and the report places what it marks: a short line marks its own block and no other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "gdi/gdi.h"

namespace {

const int FW = 400, FH = 300; // the frame
const int CX = 37, CY = 21;   // the client area's corner in it

// A frame of FW x FH with a client area at (CX, CY) of the program's w x h at scale f, and a bar
// over the frame's top 12 rows; a context on each.
struct frame {
  std::vector<uint32_t> px = std::vector<uint32_t>((size_t)FW * FH, 0);
  zsurface f{px.data(), FW, FH, FW}, client, bar{px.data(), FW, 12, FW};
  HDC cdc, bdc;
  frame(int w, int h, double sc) {
    client = {px.data() + CY * FW + CX, (int)gdi_dev(sc, w), (int)gdi_dev(sc, h), FW};
    cdc = gdi_dc_create(&client);
    bdc = gdi_dc_create(&bar);
    gdi_dc_record(cdc, w, h);
    gdi_dc_redraw(cdc, &client, sc);
  }
  ~frame() {
    gdi_dc_delete(cdc);
    gdi_dc_delete(bdc);
  }
  // The blocks drawn into since the last call, as a vector.
  std::vector<uint8_t> take() {
    int bw, bh;
    const uint8_t* b = gdi_damage_take(&f, &bw, &bh);
    EXPECT_EQ(bw, (FW + GDI_BLOCK - 1) / GDI_BLOCK);
    EXPECT_EQ(bh, (FH + GDI_BLOCK - 1) / GDI_BLOCK);
    return std::vector<uint8_t>(b, b + (size_t)bw * bh);
  }
};

const int BW = (FW + GDI_BLOCK - 1) / GDI_BLOCK;

// The block of frame pixel (x, y).
size_t block(int x, int y) {
  return (size_t)(y / GDI_BLOCK) * BW + x / GDI_BLOCK;
}

TEST(Damage, EveryChangedPixelLiesInABlockDrawnInto) {
  LOGFONTA lf = {};
  lf.lfHeight = 20;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirectA(&lf);
  for (double sc : {1.0, 1.5, 3.0}) {
    SCOPED_TRACE(sc);
    frame fr(100, 80, sc);
    std::vector<uint8_t> first = fr.take();
    EXPECT_EQ(std::count(first.begin(), first.end(), 1), (long)first.size()) << "a new frame";
    std::vector<uint32_t> before = fr.px;
    std::mt19937 rng(11);
    auto co = [&rng](int lo, int hi) { return lo + (int)(rng() % (unsigned)(hi - lo + 1)); };
    int marked = 0, total = 0;
    for (int i = 0; i < 3000; i++) {
      int kind = co(0, 7), x0 = co(-8, 108), y0 = co(-8, 88), x1 = x0 + co(-9, 9),
          y1 = y0 + co(-9, 9);
      COLORREF c = RGB(co(1, 255), co(0, 255), co(0, 255));
      HDC dc = kind == 7 ? fr.bdc : fr.cdc;
      if (kind == 0) x1 = co(-8, 108), y1 = co(-8, 88);
      if (kind <= 2 || kind == 7) {
        HPEN pen = CreatePen(PS_SOLID, 1, c);
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, x0, y0, nullptr);
        LineTo(dc, x1 + (kind == 7 ? 200 : 0), y1);
        SelectObject(dc, old);
        DeleteObject(pen);
      } else if (kind == 3) {
        SelectObject(dc, font);
        SetBkMode(dc, co(0, 3) ? TRANSPARENT : OPAQUE);
        SetTextColor(dc, c);
        TextOutA(dc, x0, y0, "Eg1", 3);
      } else if (kind == 4) {
        Rectangle(dc, x0, y0, x0 + co(0, 12), y0 + co(0, 12));
      } else if (kind == 5) {
        gdi_fill(dc, x0, y0, x1, y1, c);
      } else {
        PatBlt(dc, x0, y0, co(-40, 40), co(-40, 40), BLACKNESS);
      }
      if (co(0, 9)) continue;
      std::vector<uint8_t> d = fr.take();
      for (int y = 0; y < FH; y++) {
        for (int x = 0; x < FW; x++) {
          if (fr.px[(size_t)y * FW + x] != before[(size_t)y * FW + x]) {
            ASSERT_EQ(d[block(x, y)], 1) << "pixel " << x << ", " << y << " after operation " << i;
          }
        }
      }
      marked += (int)std::count(d.begin(), d.end(), 1);
      total += (int)d.size();
      before = fr.px;
    }
    // Most of the frame is left alone between two takes.
    EXPECT_LT(marked, total / 4);
  }
  DeleteObject(font);
}

TEST(Damage, AShortLineMarksItsOwnBlockOnly) {
  frame fr(100, 80, 1);
  fr.take();
  // Client (0, 0) to (4, 0) is frame (37..40, 21): block (1, 0).
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HGDIOBJ old = SelectObject(fr.cdc, pen);
  MoveToEx(fr.cdc, 0, 0, nullptr);
  LineTo(fr.cdc, 4, 0);
  SelectObject(fr.cdc, old);
  DeleteObject(pen);
  std::vector<uint8_t> d = fr.take();
  std::vector<uint8_t> want(d.size(), 0);
  want[block(CX, CY)] = 1;
  EXPECT_EQ(d, want);
  EXPECT_EQ(fr.take(), std::vector<uint8_t>(d.size(), 0)) << "taken, the blocks start again";
}

TEST(Damage, ASurfaceOutsideTheFrameMarksNothing) {
  frame fr(100, 80, 1);
  fr.take();
  std::vector<uint32_t> other(50 * 50, 0);
  zsurface os{other.data(), 50, 50, 50};
  HDC dc = gdi_dc_create(&os);
  gdi_fill(dc, 0, 0, 50, 50, RGB(255, 255, 255));
  gdi_dc_delete(dc);
  EXPECT_EQ(fr.take(), std::vector<uint8_t>((size_t)BW * ((FH + GDI_BLOCK - 1) / GDI_BLOCK), 0));
  EXPECT_EQ(other[0], 0xFFFFFFu);
}

} // namespace
