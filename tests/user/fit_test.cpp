// fit_test.cpp: the real window's layout of the frame: the whole-number scale and the centring,
// the pointer's way back to frame pixels, the enlarged copy, and the scale the window opens at.
#include <gtest/gtest.h>

#include <vector>

#include "sdl/fit.h"

namespace {
const int FW = 1007, FH = 710; // the window's frame
} // namespace

TEST(Fit, ScaleAndCentre) {
  struct {
    int ww, wh, k, x, y;
  } cases[] = {
      {FW, FH, 1, 0, 0},            // the window's own size: as it always was
      {FW + 1, FH + 1, 1, 0, 0},    // one pixel more: the odd pixel right and below
      {FW + 11, FH + 40, 1, 5, 20}, // larger, not twice: centred
      {2 * FW, 2 * FH, 2, 0, 0},    // twice
      {2 * FW - 1, 2 * FH, 1, (FW - 1) / 2, FH / 2},             // a pixel short of twice one way
      {1920, 1080, 1, (1920 - FW) / 2, (1080 - FH) / 2},         // full HD: 1080 < 2 * 710
      {3840, 2160, 3, (3840 - 3 * FW) / 2, (2160 - 3 * FH) / 2}, // 4K: three times
      {2560, 1600, 2, (2560 - 2 * FW) / 2, (1600 - 2 * FH) / 2},
      {800, 600, 1, 0, 0}, // smaller than the frame: the top-left is kept
  };
  for (const auto& c : cases) {
    zfit f = fit_frame(c.ww, c.wh, FW, FH);
    EXPECT_EQ(f.k, c.k) << c.ww << "x" << c.wh;
    EXPECT_EQ(f.x, c.x) << c.ww << "x" << c.wh;
    EXPECT_EQ(f.y, c.y) << c.ww << "x" << c.wh;
  }
}

TEST(Fit, PointerBackToFramePixels) {
  struct {
    zfit f;
    int wx, wy, fx, fy;
  } cases[] = {
      {{1, 0, 0}, 0, 0, 0, 0},
      {{1, 0, 0}, 1006, 709, 1006, 709},
      {{2, 0, 0}, 1, 1, 0, 0},
      {{2, 0, 0}, 2, 3, 1, 1},
      {{2, 0, 0}, 1160, 160, 580, 80},
      {{2, 0, 0}, 1161, 161, 580, 80},
      {{2, 0, 0}, 2013, 1419, 1006, 709},
      {{2, 0, 0}, 2014, 1420, 1007, 710},
      {{2, 266, 90}, 266, 90, 0, 0},
      {{2, 266, 90}, 265, 89, -1, -1}, // just outside: -1, not 0
      {{3, 10, 5}, 10 + 3 * 580 + 2, 5 + 3 * 80, 580, 80},
      {{3, 10, 5}, 8, 3, -1, -1},
      {{3, 10, 5}, 6, 1, -2, -2},
  };
  for (const auto& c : cases) {
    int fx = 99, fy = 99;
    fit_point(c.f, c.wx, c.wy, &fx, &fy);
    EXPECT_EQ(fx, c.fx) << "k=" << c.f.k << " at " << c.wx << "," << c.wy;
    EXPECT_EQ(fy, c.fy) << "k=" << c.f.k << " at " << c.wx << "," << c.wy;
  }
}

// Every pixel of the destination is the frame pixel that the pointer mapping names, or the
// destination's own colour outside the frame.
TEST(Fit, EnlargedCopyIsNearestNeighbour) {
  const int fw = 7, fh = 5, stride = 9;
  std::vector<uint32_t> src(stride * fh);
  for (size_t i = 0; i < src.size(); ++i) src[i] = 0x00100000u + (uint32_t)i * 0x0101u;
  struct {
    int dw, dh;
  } cases[] = {{7, 5}, {8, 6}, {14, 10}, {15, 11}, {22, 17}, {30, 14}, {5, 3}, {16, 7}};
  for (const auto& c : cases) {
    zfit f = fit_frame(c.dw, c.dh, fw, fh);
    const int dstride = c.dw + 3;
    std::vector<uint32_t> dst(dstride * c.dh, 0xDEADu);
    fit_blit(f, src.data(), fw, fh, stride, dst.data(), c.dw, c.dh, dstride);
    for (int y = 0; y < c.dh; ++y)
      for (int x = 0; x < dstride; ++x) {
        int fx, fy;
        fit_point(f, x, y, &fx, &fy);
        bool in = x < c.dw && fx >= 0 && fx < fw && fy >= 0 && fy < fh;
        uint32_t want = in ? src[fy * stride + fx] : 0xDEADu;
        ASSERT_EQ(dst[y * dstride + x], want) << c.dw << "x" << c.dh << " at " << x << "," << y;
      }
  }
}

TEST(Fit, DesktopScale) {
  struct {
    const char* gdk;
    float dpi;
    int k;
  } cases[] = {{nullptr, 0, 1},   {nullptr, 96, 1},  {nullptr, 144, 1}, {nullptr, 191.9f, 1},
               {nullptr, 192, 2}, {nullptr, 288, 3}, {"", 192, 2},      {"2", 96, 2},
               {"3", 0, 3},       {"1", 192, 1},     {"1.5", 96, 1},    {"0", 192, 2},
               {"x", 96, 1},      {"-2", 0, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(fit_desktop_scale(c.gdk, c.dpi), c.k) << (c.gdk ? c.gdk : "unset") << " " << c.dpi;
}

TEST(Fit, OpenScaleFitsTheScreen) {
  struct {
    int desktop, sw, sh, k;
  } cases[] = {{1, 1920, 1080, 1}, {2, 1920, 1080, 1}, {2, 2560, 1600, 2}, {2, 2014, 1420, 2},
               {2, 2013, 1420, 1}, {3, 2560, 1600, 2}, {3, 3840, 2160, 3}, {2, 0, 0, 2},
               {0, 1920, 1080, 1}, {2, 800, 600, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(fit_open_scale(c.desktop, c.sw, c.sh, FW, FH), c.k)
        << c.desktop << " on " << c.sw << "x" << c.sh;
}
