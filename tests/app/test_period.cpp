// SPDX-License-Identifier: GPL-3.0-or-later
// The period measured from the motion of a run: the crossings of one half by the share of the
// density in the left well, the fit of their times, the readout beside the predicted period,
// the marks on the tunnelling chart, and what starts the measurement again.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../solver/levels.h"
#include "measured.h"
#include "pngread.h"
#include "runprog.h"
#include "scratch.h"

namespace {

class Period : public Scratch {};

// The measured period as the readout's first line gives it, or NaN when it gives none.
double measured(const std::string& band) {
  size_t at = band.find("T measured ");
  return at == std::string::npos ? NAN : atof(band.c_str() + at + 11);
}

// The predicted period of the file's shape from its levels found here on their own.
double exactperiod(void) {
  const wellpar_t& w = wellpar;
  ld de = level(1, 0, w.uu, w.ww, w.ss, w.pi) - level(0, 0, w.uu, w.ww, w.ss, w.pi);
  return (double)(2 * w.pi / (de * w.dph));
}

// A share sequence of uneven steps: each crossing interpolated between the two frames around
// it, also over a step not drawn, a frame without a share left out; the period twice the
// slope, from the third crossing with its uncertainty.
TEST_F(Period, CrossingsAndTheirFit) {
  write_params(params({}));
  ASSERT_EQ(runprog("get"), 0);
  zarnmeasnew();
  const struct {
    int step;
    double left;
    double t; // the crossing found there, or 0
  } frames[] = {{1, 0.2, 0}, {2, 0.4, 0}, {3, 0.6, 2.5},          {4, 0.7, 0}, {5, 0.45, 4.8},
                {6, 0.3, 0}, {7, -1, 0},  {8, 0.55, 6 + 2 * 0.8}, {9, 0.5, 0}, {11, 0.4, 9.0}};
  double t;
  int n = 0;
  for (const auto& f : frames) {
    SCOPED_TRACE(f.step);
    t = -1;
    EXPECT_EQ(zarnmeasadd(f.step, f.left, &t), f.t > 0);
    if (f.t > 0) {
      EXPECT_NEAR(t, f.t, 1e-12);
    }
    n += f.t > 0;
    EXPECT_EQ(permeas.ncross, n);
    if (n == 1) {
      EXPECT_EQ(permeas.tm, 0);
    }
    if (n == 2) {
      EXPECT_NEAR(permeas.tm, 2 * (4.8 - 2.5), 1e-12);
      EXPECT_EQ(permeas.dtm, 0);
    }
    if (n == 3) {
      // t = 2.5, 4.8, 7.6: slope 2.55, residuals 1/12, -1/6, 1/12 about the line; the standard
      // error of the slope sqrt(rr / (n - 2) / 2), of the period twice that, shown twice again.
      EXPECT_NEAR(permeas.tm, 5.1, 1e-12);
      EXPECT_NEAR(permeas.dtm, 4 * sqrt((1.0 / 144 + 1.0 / 36 + 1.0 / 144) / 1 / 2), 1e-12);
    }
  }
  EXPECT_EQ(n, 4);
  // Two steps between frames, past the frame left out and the step not drawn: the period must
  // then last more than four steps to be followed.
  EXPECT_EQ(permeas.gap, 2);
  zarnmeasnew();
  EXPECT_EQ(permeas.ncross, 0);
  EXPECT_EQ(permeas.gap, 1);
  EXPECT_FALSE(zarnmeasadd(12, 0.6, &t)) << "no frame before it since the new start";
}

// The readout once two crossings have passed: measured and predicted in place of T, the measured
// with its uncertainty, at least the crossings' tenth of a step (216.14 +/- 0.1 printed to the
// tenth holds 216.04..216.24 as 216.1 +/- 0.2), rounded up; nothing measured before two.
TEST_F(Period, ReadoutText) {
  write_params(params({}));
  ASSERT_EQ(runprog("get"), 0);
  const struct {
    int n;
    double tm, dtm;
    const char* want;
  } cases[] = {{1, 0, 0, ""},
               {2, 216.14, 0, "T measured 216.1 +/- 0.2 steps, predicted 215.6   "},
               {2, 216.1, 0, "T measured 216.1 +/- 0.2 steps, predicted 215.6   "},
               {3, 216.14, 0.13, "T measured 216.1 +/- 0.2 steps, predicted 215.6   "},
               {5, 216.14, 0.0004, "T measured 216.1 +/- 0.2 steps, predicted 215.6   "},
               {5, 216.14, 2.531, "T measured 216.1 +/- 2.6 steps, predicted 215.6   "},
               {5, 216.14, 25.31, "T measured 216 +/- 26 steps, predicted 215.6   "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    permeas.ncross = c.n;
    permeas.tm = c.tm;
    permeas.dtm = c.dtm;
    char s[200];
    zarnmeastext(s, sizeof s);
    EXPECT_EQ(std::string(s), c.want);
    zarnread();
    std::string line = readout.band[0];
    EXPECT_EQ(line.find("T = "), c.want[0] ? std::string::npos : line.find("T = 216 steps"));
    if (c.want[0]) {
      EXPECT_NE(line.find(std::string("dE = 0.333979   ") + c.want), std::string::npos);
    }
  }
  // A prediction known to less than a tenth of a step comes with its uncertainty, from dE's.
  char s[200];
  wellpar.tol = 1e-4;
  permeas.ncross = 2;
  permeas.dtm = 0;
  zarnmeastext(s, sizeof s);
  EXPECT_EQ(std::string(s), "T measured 216.1 +/- 0.3 steps, predicted 215.6 +/- 0.2   ");
  // Without a predicted period there is nothing to set the measured one beside.
  eigsol.E2 = eigsol.E1;
  zarnmeastext(s, sizeof s);
  EXPECT_EQ(std::string(s), "");
}

// The shipped file's run of 240 steps crosses one half twice, at a quarter and three quarters
// of the period; a run of 600 steps five times, and its fit has an uncertainty of its own, below
// the crossings' tenth of a step. The measured range holds the period from the exact levels and
// is its bounds rounded outward.
TEST_F(Period, ShippedFileWithinAStepOfThePrediction) {
  double t = 0;
  for (const char* nstp : {"240 5 2 180 10", "600 5 2 180 10"}) {
    SCOPED_TRACE(nstp);
    write_params(params({{6, nstp}}));
    ASSERT_EQ(runprog("get run"), 0);
    t = exactperiod();
    int n = nstp[0] == '2' ? 2 : 6;
    ASSERT_EQ(permeas.ncross, n);
    for (int j = 0; j < n; ++j) EXPECT_NEAR(permeas.tcross[j], (2 * j + 1) * t / 4, 0.01) << j;
    std::string band = readout.band[0];
    EXPECT_NEAR(measured(band), t, 1.0) << band;
    mrange r = measuredrange(band);
    EXPECT_EQ(r.form, '+') << band;
    EXPECT_EQ(r.unit, "steps");
    EXPECT_LE(r.lo, t) << band;
    EXPECT_GE(r.hi, t) << band;
    double lo, hi;
    truebounds(&lo, &hi);
    checkrounded(r, lo, hi, band);
    EXPECT_NE(band.find("steps, predicted 215.6   "), std::string::npos) << band;
  }
  EXPECT_GT(permeas.dtm, 0);
  EXPECT_LT(permeas.dtm, 0.1);
  EXPECT_NEAR(t, 215.6, 0.05);
}

// A run resumed after a press goes on measuring; a solve (Get, Reset, a drag, a width key) or
// zarnmeasnew starts it again, so the next run's first crossing is its first.
TEST_F(Period, WhatStartsTheMeasurementAgain) {
  write_params(params({}));
  const struct {
    const char* actions;
    int ncross;
  } cases[] = {
      {"get abort-at 100 run abort-at 70 run", 2},
      {"get abort-at 170 run", 2},
      {"get abort-at 170 run reset abort-at 100 run", 1},
      {"get abort-at 170 run get abort-at 100 run", 1},
      {"get abort-at 170 run press 580 80 move 579 80 release abort-at 100 run", 1},
      {"get abort-at 170 run key ] abort-at 100 run", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.actions);
    ASSERT_EQ(runprog(c.actions), 0);
    EXPECT_EQ(permeas.ncross, c.ncross);
    EXPECT_EQ(std::isnan(measured(readout.band[0])), c.ncross < 2) << readout.band[0];
  }
  ASSERT_EQ(runprog("get abort-at 170 run", {[] {
                      zarnmeasnew();
                      zarnread();
                    }}),
            0);
  EXPECT_EQ(permeas.ncross, 0);
  EXPECT_TRUE(std::isnan(measured(readout.band[0]))) << readout.band[0];
}

// The tunnelling chart marks a crossing once the run has passed it: a box in the even state's
// colour on the chart's half line, at the crossing's step.
TEST_F(Period, ChartMarksTheCrossings) {
  write_params(params({}));
  double t = 0;
  for (int at : {54, 56}) {
    SCOPED_TRACE(at);
    ASSERT_EQ(runprog("get abort-at " + std::to_string(at) + " run png out.png"), 0);
    if (at == 56) t = permeas.tcross[0];
    int w, h;
    auto px = readpng("out.png", &w, &h);
    ASSERT_EQ(w, 1007);
    // Step 54 is the first after the crossing at 53.9: at 54 the run has drawn 53 frames.
    int x = (int)(850 + (53.9 - 1) * 146 / 239), y = (436 + 580) / 2;
    const uint8_t* edge = &px[3 * ((size_t)y * w + x - 3)];
    bool red = edge[0] == 255 && edge[1] == 0 && edge[2] == 0;
    EXPECT_EQ(red, at == 56);
  }
  EXPECT_NEAR(t, 53.9, 0.05);
}

// At a thick barrier (s = 1.133, Shift+Right twenty times, then F to make one period 240 steps)
// the motion turns with the dE found, which lies within its uncertainty (2 tol) of the true one,
// a few percent of it: the measured range holds the period from the exact levels, which lies
// steps away from the motion's (236.7 against 240.0 at tol 1e-6), nearly symmetric as
// "t +/- dt" and, where dE is known to a quarter or a half, far from symmetric as "lo..hi"; each
// is its bounds rounded outward (at tol 2e-5 the lower bound, 155.35, is printed 150).
TEST_F(Period, TheMeasuredRangeHoldsTheTruePeriodAtAThickBarrier) {
  std::string keys = "get";
  for (int i = 0; i < 20; ++i) keys += " key SHIFT+RIGHT";
  const struct {
    const char* line4;
    int form;
  } cases[] = {{"3.14159265 5.0 1.0e-6", '+'},
               {"3.14159265 5.0 1.0e-5", '.'},
               {"3.14159265 5.0 2.0e-5", '.'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line4);
    write_params(params({{4, c.line4}}));
    ASSERT_EQ(runprog(keys + " key F run"), 0);
    ASSERT_NEAR(eigsol.ss, 1.133, 0.0005);
    std::string band = std::string(readout.band[0]) + readout.band[1];
    long double t = trueperiod();
    EXPECT_GT(fabsl(t - permeas.tm), 1) << "the motion's period is not the true one";
    mrange r = measuredrange(band);
    EXPECT_EQ(r.form, c.form) << band;
    EXPECT_LE(r.lo, t) << band;
    EXPECT_GE(r.hi, t) << band;
    double lo, hi;
    truebounds(&lo, &hi);
    checkrounded(r, lo, hi, band);
  }
}

// Near the limit a crossing can lie far from where a line through the two frames around it
// meets one half (half a step, where a period lasts two), and a short run, or one stopped early,
// has few crossings to fit: the measured range widens with that error, and holds the true
// period for runs of 3 to 8 steps at periods of 2.05 to 3.1 steps.
TEST_F(Period, AShortRunNearTheLimitHoldsTheTruePeriod) {
  int shown = 0;
  for (const char* nstp : {"3 5 2 180 10", "4 5 2 180 10", "6 5 2 180 10", "8 5 2 180 10"})
    for (double f : {70, 80, 90, 98, 105}) {
      SCOPED_TRACE(std::string(nstp) + " at speed " + std::to_string(f));
      write_params(params({{6, nstp}}));
      ASSERT_EQ(runprog("get speed " + std::to_string(f) + " run"), 0);
      std::string band = std::string(readout.band[0]) + readout.band[1];
      mrange r = measuredrange(band);
      long double t = trueperiod();
      ASSERT_GT(t, 2);
      shown += r.form != 0;
      if (!r.form) continue;
      EXPECT_LE(r.lo, t) << band;
      EXPECT_GE(r.hi, t) << band;
    }
  EXPECT_GT(shown, 15);
}

// The ink of the marks' labels above the tunnelling chart's box: each run of inked columns, set
// apart by two blank columns or more, as [first, last].
std::vector<std::pair<int, int>> labelruns(const std::vector<uint8_t>& px, int w) {
  std::vector<std::pair<int, int>> runs;
  int blank = 2;
  for (int x = 847; x < 1000; ++x) {
    bool ink = false;
    for (int y = 418; y < 434; ++y) ink = ink || px[3 * ((size_t)y * w + x)] > 0;
    if (ink && blank >= 2) runs.push_back({x, x});
    if (ink) runs.back().second = x;
    blank = ink ? 0 : blank + 1;
  }
  return runs;
}

// The columns of the marks on the tunnelling chart: the inked columns of a row inside its box.
std::vector<int> markcols(const std::vector<uint8_t>& px, int w) {
  std::vector<int> cols;
  for (int x = 851; x < 997; ++x)
    if (px[3 * ((size_t)436 * w + x)] == 128) cols.push_back(x);
  return cols;
}

// The labels T/2 and T stand each beside its own mark and apart from each other, with the marks
// as close as a short period at a high speed puts them (T of 58 and of 40 steps) as where the
// marks lie far apart.
TEST_F(Period, MarkLabelsStandApartBesideTheirMarks) {
  write_params(params({}));
  copy_shipped("gaas");
  std::pair<int, int> wide[2];
  for (const char* actions : {"get", "preset gaas speed 4", "get speed 5.4"}) {
    SCOPED_TRACE(actions);
    ASSERT_EQ(runprog(std::string(actions) + " png out.png"), 0);
    int w, h;
    auto px = readpng("out.png", &w, &h);
    ASSERT_EQ(w, 1007);
    auto runs = labelruns(px, w);
    auto marks = markcols(px, w);
    ASSERT_GE(marks.size(), 2u);
    ASSERT_EQ(runs.size(), 2u) << "T/2 and T, apart";
    // The labels' widths where the marks lie far apart: every label whole, none run together.
    if (std::string(actions) == "get") std::copy(runs.begin(), runs.end(), wide);
    // Apart as two labels: by more than a blank (4 to 5 pixels in the small font), or with a
    // mark between them.
    bool between = false;
    for (int x : marks) between = between || (x > runs[0].second && x < runs[1].first);
    EXPECT_TRUE(runs[1].first - runs[0].second > 5 || between)
        << runs[0].second << " " << runs[1].first;
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(runs[k].second - runs[k].first, wide[k].second - wide[k].first) << k;
      // Beside its mark: over it, or within a few columns of it.
      EXPECT_LE(runs[k].first, marks[k] + 4) << k;
      EXPECT_GE(runs[k].second, marks[k] - 4) << k;
    }
  }
}

} // namespace
