// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program at another scale: the pointer's device position maps back to the program's
// pixels, the picture drawn again at a new scale is the one drawn there from the start, and what
// the window keeps to draw it again stays about one picture's worth however long the session.
#include <sstream>

#include "backend.h"
#include "pngread.h"
#include "runprog.h"
#include "scratch.h"

namespace {

class Scale : public Scratch {
protected:
  void SetUp() override {
    Scratch::SetUp();
    write_params(params({{1, "7"}, {14, "7"}}));
  }
};

// The drags of both handles, as (client x, client y, 1 press / 2 move / 3 release).
const int drags[][3] = {{580, 80, 1}, {590, 80, 2}, {601, 81, 2}, {613, 80, 2}, {613, 80, 3},
                        {740, 50, 1}, {741, 57, 2}, {740, 66, 2}, {740, 66, 3}};

// The trace of "Get E and PSI" and the drags, the pointer given at the device pixel
// (2x + 1, 2y + 1) of the client area at scale 2, or at (x, y) at scale 1.
std::vector<std::string> drag_trace(bool twice) {
  std::vector<std::function<void()>> calls;
  for (const auto& d : drags)
    calls.push_back([d, twice] {
      int k = twice ? 2 : 1, x, y;
      user_point(k * d[0] + k - 1, k * (MENU_H + d[1]) + k - 1, &x, &y);
      if (d[2] == 1) user_press(x, y);
      if (d[2] == 2) user_move(x, y);
      if (d[2] == 3) user_release(x, y);
    });
  EXPECT_EQ(runprog(twice ? "scale 2 get" : "scale 1 get", calls), 0);
  return Scratch::read_lines("zarn.out");
}

// The picture of the actions as a PNG's pixels, with its size.
std::vector<uint8_t> picture(const std::string& actions, int* w, int* h) {
  EXPECT_EQ(runprog(actions + " png out.png"), 0);
  return readpng("out.png", w, h);
}

TEST_F(Scale, PointerAtTwiceTheCoordinatesDragsAsAtScaleOne) {
  auto one = drag_trace(false), two = drag_trace(true);
  ASSERT_GT(one.size(), 1000u);
  int solves = 0;
  for (const auto& l : one) solves += l.rfind("ZARNEPS start", 0) == 0;
  EXPECT_GE(solves, 6) << "the drags solved";
  EXPECT_EQ(one, two);
}

// Drawn at scale 1 and then again at a scale, or at that scale all along: the same pixels, for
// the stationary plot after drags, a frame of a run with the panel and the charts, and the
// readout before the first command.
TEST_F(Scale, PictureDrawnAgainAtAScaleIsTheOneDrawnThere) {
  const char* sessions[] = {
      "get press 580 80 move 600 80 release press 740 50 move 740 60 release",
      "get key P abort-at 120 run",
      "",
  };
  for (const char* scale : {"2", "1.5", "0.5", "3.8"}) {
    for (const char* s : sessions) {
      SCOPED_TRACE(std::string(s) + " at " + scale);
      int w1, h1, w2, h2;
      auto after = picture(std::string(s) + " scale " + scale, &w1, &h1);
      auto along = picture(std::string("scale ") + scale + " " + s, &w2, &h2);
      double f = std::stod(scale);
      ASSERT_EQ(w1, (int)gdi_dev(f, CLIENT_W));
      ASSERT_EQ(h1, (int)gdi_dev(f, CLIENT_H));
      ASSERT_EQ(w2, w1);
      ASSERT_EQ(h2, h1);
      size_t differ = 0;
      for (size_t i = 0; i < after.size(); i++) differ += after[i] != along[i];
      EXPECT_EQ(differ, 0u);
    }
  }
}

// However many drag steps and frames, the window keeps no more than about one picture's worth
// of drawing to draw again.
TEST_F(Scale, WhatIsKeptToDrawAgainStaysOnePicture) {
  std::vector<size_t> sizes;
  std::ostringstream steps;
  steps << "get key P press 580 80";
  for (int i = 0; i < 60; i++) steps << " move " << 560 + i % 30 << " 80";
  steps << " release abort-at 150 run";
  for (int n : {1, 3}) {
    std::string actions = "";
    for (int i = 0; i < n; i++) actions += steps.str() + " ";
    ASSERT_EQ(runprog(actions, {[&sizes] { sizes.push_back(gdi_dc_record_size(drawobj.hdc)); }}),
              0);
  }
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_GT(sizes[0], 1000u);
  EXPECT_LT(sizes[1], sizes[0] + sizes[0] / 10) << "grows with the session";
}

} // namespace
