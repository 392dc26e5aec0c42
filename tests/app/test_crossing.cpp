// SPDX-License-Identifier: GPL-3.0-or-later
// The crossing chart through the recording window system: its exact levels lie within a pixel of
// the biased well's levels found here on their own (../model/biasref.h), its dashes on the
// two-level levels made here from the wells' own levels, over a range where the wells' levels
// are 5 delta0 apart; and the key C and the bias choose between it and the splitting chart.
#include <cmath>

#include "../model/biasref.h"
#include "plotfix.h"
#include "zarnunits.h"

namespace {

// The chart's box.
const double SX0 = 870, SX1 = 996, SY0 = 62, SY1 = 346;

class Crossing : public Plot {
protected:
  // The chart's column of the bias e and row of the energy v, as its range and axis put them.
  double x(double e) const {
    const crosspts_t& c = eigsol.cross;
    return SX0 + (e - c.eps0) * (SX1 - SX0) / (c.eps1 - c.eps0);
  }
  double y(double v) const {
    return SY1 - (v - readout.crosslo) * (SY1 - SY0) / (readout.crosshi - readout.crosslo);
  }
  // The Move and Line calls in the pen of colour c, from the first selection of that pen to the
  // next selection of another.
  static std::vector<rcall> inpen(const std::vector<rcall>& calls, COLORREF c) {
    std::vector<rcall> out;
    bool in = false, seen = false;
    for (const rcall& k : calls) {
      if (k.op == "Pen") {
        if (seen && (long long)c != k.a[0]) break;
        in = seen = (long long)c == k.a[0];
      }
      if (in && (k.op == "Move" || k.op == "Line")) out.push_back(k);
    }
    return out;
  }
  // The title of the chart in the splitting chart's place, as last drawn.
  static std::string title() {
    std::string t;
    for (const rcall& k : areacalls(ASPLIT))
      if (k.op == "Text" && k.a[0] == 812 && k.a[1] == 40) t = k.text;
    return t;
  }
};

// The shipped shape, and a thicker barrier whose doublet lies within a pixel of the levels.
TEST_F(Crossing, LevelsAndTwoLevelLinesWhereTheyShouldBe) {
  for (double ss : {0.2, 0.5}) {
    SCOPED_TRACE("s " + std::to_string(ss));
    const ld uu = 10, ww = 1, pi = wellpar.pi;
    readout.kcross = readout.kchose = 0;
    zarneps(uu, ww, ss);
    rlog.clear();
    zarnmn((HWND)this, WM_KEYDOWN, 'C', 0);
    auto calls = areacalls(ASPLIT);
    ASSERT_FALSE(calls.empty());
    const crosspts_t& c = eigsol.cross;
    ASSERT_EQ(c.kref, 0);
    // The range reaches where the wells' own levels lie 5 delta0 apart, either side.
    std::vector<ld> e0 = biaslevels(uu, ww, ss, 0, pi);
    ld d0 = e0[1] - e0[0], wl = wellref(uu, ww, pi, 0);
    EXPECT_NEAR((double)((wellref(uu, ww, pi, c.eps1) - wl) / d0), 5, 1e-3);
    EXPECT_NEAR((double)((wellref(uu, ww, pi, c.eps0) - wl) / d0), -5, 1e-3);
    // Each point of E1 and E2 a vertex of its line, within a pixel of the level found here.
    for (int ie = 0; ie < 2; ++ie) {
      auto line = inpen(calls, clrref[1 + ie]);
      int found = 0;
      for (int i = 0; i < NBIASX; ++i) {
        ld want = biaslevels(uu, ww, ss, c.eps[i], pi)[ie];
        double wx = x(c.eps[i]), wy = y((double)want);
        for (const rcall& k : line)
          if (fabs(k.a[0] - wx) <= 1 && fabs(k.a[1] - wy) <= 1) {
            ++found;
            break;
          }
      }
      EXPECT_EQ(found, NBIASX) << "E" << ie + 1;
    }
    // Every end of a dash in the box within a pixel each way of one of the two-level levels,
    // interpolated between the points as the chart joins them.
    auto two = [&](int i, int sg) {
      ld wr = wellref(uu, ww, pi, c.eps[i]);
      return (double)(0.5L * (wl + wr) + sg * 0.5L * sqrtl(d0 * d0 + (wr - wl) * (wr - wl)));
    };
    auto off = [&](double px, double py) {
      double best = 1e9;
      for (int i = 1; i < NBIASX; ++i) {
        double xa = x(c.eps[i - 1]), xb = x(c.eps[i]);
        if (px < xa || px > xb) continue;
        double t = xb > xa ? (px - xa) / (xb - xa) : 0;
        for (int sg : {-1, 1})
          best = fmin(best, fabs(py - (y(two(i - 1, sg)) * (1 - t) + y(two(i, sg)) * t)));
      }
      return best;
    };
    auto dashes = inpen(calls, LAWCLR);
    int on = 0;
    for (const rcall& k : dashes) {
      if (k.a[1] < SY0 + 40 && k.a[0] < SX0 + 30) continue; // the legend's
      double best = 1e9;
      for (int dx = -1; dx <= 1; ++dx) best = fmin(best, off(k.a[0] + dx, k.a[1]));
      EXPECT_LE(best, 1) << "a dash's end at " << k.a[0] << ", " << k.a[1];
      ++on;
    }
    EXPECT_GT(on, 2 * NBIASX) << "both two-level levels dashed across the box";
  }
}

// Each label of the energy axis names the energy of its row: absolute where its digits fit left
// of the box, else counted from the left well's own level, E0 in the title; a barrier twice as
// thick with a fine tol needs the second.
TEST_F(Crossing, AxisLabelsNameTheirRows) {
  for (double ss : {0.2, 2.0}) {
    SCOPED_TRACE("s " + std::to_string(ss));
    wellpar.tol = 1e-12;
    readout.kcross = 1;
    rlog.clear();
    zarneps(10, 1, ss);
    bool rel = ss > 1;
    ld wl = wellref(10, 1, wellpar.pi, 0);
    int labels = 0;
    for (const rcall& k : areacalls(ASPLIT)) {
      if (k.op == "Text" && k.a[0] == 812)
        EXPECT_EQ(k.text.rfind(rel ? "E - E0" : "E1, E2", 0), 0u);
      if (k.op != "Text" || k.a[0] >= SX0 || k.a[1] > SY1 || k.a[1] < SY0 - 10) continue;
      EXPECT_LE(k.a[0] + zarnwidth(k.text.c_str(), k.text.size()), SX0 - 5) << k.text;
      EXPECT_GE(k.a[0], 800) << k.text << " inside the area the chart erases";
      double v = std::stod(k.text), e = rel ? (double)wl + v : v;
      EXPECT_NEAR(k.a[1] + 8, y(e), 1) << k.text;
      ++labels;
    }
    EXPECT_GE(labels, 3);
  }
}

// What a step does to the place of the splitting chart, and the chart that stands there after.
struct Step {
  const char* what; // "C" the key, else the bias the well is solved with
  bool cross;
};

// The key switches; a bias brings the crossing chart up, and its end takes it away unless the
// key chose it; a choice of the key holds while the bias changes. The lines and points kept as
// drawn are those of the chart shown.
TEST_F(Crossing, KeyAndBiasChooseTheChart) {
  const Step steps[] = {
      {"0", false},   {"C", true},   {"C", false},  {"0.2", true}, {"0", false},
      {"C", true},    {"0.2", true}, {"0", true},   {"0.2", true}, {"C", false},
      {"0.3", false}, {"0", false},  {"0.2", true},
  };
  zarneps(10, 1, 0.2);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    rlog.clear();
    if (std::string(s.what) == "C") {
      zarnmn((HWND)this, WM_KEYDOWN, 'C', 0);
    } else {
      eigsol.eps = atof(s.what);
      zarnsidechart();
    }
    EXPECT_EQ(title().rfind(s.cross ? "E1, E2 against bias" : "splitting E2 - E1", 0), 0u)
        << title();
    // What the page, zarnshot and the description read of the chart is the chart's own.
    EXPECT_EQ(std::isnan(readout.splitss[0]), s.cross);
    EXPECT_EQ(readout.crosssay[0][0] != 0, s.cross);
  }
}

} // namespace
