// SPDX-License-Identifier: GPL-3.0-or-later
// fit_test.cpp: the scale of the picture in the real window: the largest that fits a window of any
// size, that of the desktop, and the one the window opens at.
#include <gtest/gtest.h>

#include <cmath>

#include "fit.h"

namespace {
const int FW = 1007, BH = 20, CH = 690; // the picture: the menu bar over the client area

// The picture's size at scale f, each part's edges rounded as the drawing layer does.
int px(int v, double f) {
  return (int)std::floor(v * f + 0.5);
}
} // namespace

// The scale fits the window both ways, and a little more would not.
TEST(Fit, LargestScaleThatFits) {
  struct {
    int ww, wh;
    double f;
  } cases[] = {
      {FW, BH + CH, 1},                // the picture's own size: as it always was
      {FW + 11, BH + CH + 40, 1.0109}, // a little larger: the width limits
      {2 * FW, 2 * (BH + CH), 2},      // twice
      {1920, 1080, 1080.0 / 710},      // full HD: the height limits, about 1.52
      {1920, 1080 - 60, 1020.0 / 710}, // maximised below a panel and a title
      {3840, 2160, 2160.0 / 710},      // 4K: the height limits, about 3.04
      {8000, 6000, 4},                 // no more than 4
      {700, 500, 700.0 / 1007},        // a small window: drawn smaller, the width limits
      {300, 200, 0.5},                 // no less than 0.5, even where it does not fit
  };
  for (const auto& c : cases) {
    double f = fit_scale(c.ww, c.wh, FW, BH, CH);
    EXPECT_NEAR(f, c.f, 2e-3) << c.ww << "x" << c.wh;
    if (f > FIT_MIN) {
      EXPECT_LE(px(FW, f), c.ww) << c.ww << "x" << c.wh;
      EXPECT_LE(px(BH, f) + px(CH, f), c.wh) << c.ww << "x" << c.wh;
    }
    if (f < FIT_MAX) {
      double g = f + 2e-3;
      EXPECT_TRUE(px(FW, g) > c.ww || px(BH, g) + px(CH, g) > c.wh) << c.ww << "x" << c.wh;
    }
  }
}

TEST(Fit, DesktopScale) {
  struct {
    const char* gdk;
    float dpi;
    double k;
  } cases[] = {{nullptr, 0, 1},   {nullptr, 96, 1},    {nullptr, 120, 1.25}, {nullptr, 144, 1.5},
               {nullptr, 192, 2}, {nullptr, 288, 3},   {nullptr, 72, 1},     {nullptr, 960, 4},
               {"", 192, 2},      {"2", 96, 2},        {"3", 0, 3},          {"1", 192, 1},
               {"1.5", 96, 1.5},  {"1.25", 192, 1.25}, {"0", 192, 2},        {"x", 96, 1},
               {"-2", 0, 1},      {"2x", 144, 1.5},    {"5", 96, 1}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(fit_desktop_scale(c.gdk, c.dpi), c.k)
        << (c.gdk ? c.gdk : "unset") << " " << c.dpi;
}

TEST(Fit, OpenScaleFitsTheScreen) {
  struct {
    double desktop;
    int sw, sh;
    double k;
  } cases[] = {{1, 1920, 1080, 1},
               {1.5, 1920, 1080, 1.5},
               {2, 1920, 1080, 1080.0 / 710}, // as far as the screen holds it
               {2, 2560, 1600, 2},
               {2, 2014, 1420, 2},
               {2, 2013, 1420, 2013.0 / 1007},
               {3, 3840, 2160, 3},
               {4, 3840, 2160, 2160.0 / 710},
               {2, 0, 0, 2},                // screen not known
               {1, 1366, 700, 700.0 / 710}, // a small laptop with a panel: never larger than it
               {1.25, 1280, 800, 1.1268}};
  for (const auto& c : cases)
    EXPECT_NEAR(fit_open_scale(c.desktop, c.sw, c.sh, FW, BH, CH), c.k, 2e-3)
        << c.desktop << " on " << c.sw << "x" << c.sh;
}
