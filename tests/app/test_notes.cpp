// SPDX-License-Identifier: GPL-3.0-or-later
// How sure the readout is and what its notes say: dE and T with their uncertainty from tol near
// the widest barrier and with a tolerance as coarse as the levels, the hints before the first
// solve, the period marks only where there is a period, a well wider than the picture, and the
// splitting chart's last point.
#include <cmath>
#include <cstring>

#include "../solver/levels.h"
#include "../solver/matching.h"
#include "plotfix.h"
#include "zarnunits.h"

namespace {

int count(const std::vector<rcall>& calls, const std::string& op, const std::string& text = "") {
  int n = 0;
  for (const rcall& c : calls) n += c.op == op && (text.empty() || c.text == text);
  return n;
}

// The place of the leading digit of v > 0, as a power of ten.
double leading(double v) {
  return pow(10.0, floor(log10(v)));
}

// At the widest barrier the width handle allows (s = 320/150 - 1 = 1.133) tol = 1e-6 is 2 % of
// dE: both are shown with their uncertainty, at s = 0.667 T is known to a few steps, in whole
// steps; with the file's barrier T is known to the step. Each level lies within tol of the one
// found on its own, so dE within 2 tol of the stored difference: the printed dE +/- holds that
// whole range with one digit, T +/- holds the periods of its ends with two digits (at least to
// the step), both rounded up by at most one unit, and both hold the values found on their own.
TEST_F(Plot, DEAndTCarryTheirUncertainty) {
  const double uu = 10.0, ww = 1.0;
  wellpar.ww = ww;
  for (double ss : {320.0 / 150 - 1, 250.0 / 150 - 1, 0.2}) {
    SCOPED_TRACE(ss);
    rlog.clear();
    zarneps(uu, ww, ss);
    std::string line = readline(628);
    ld e1 = level(0, 0, uu, ww, ss, wellpar.pi), e2 = level(1, 0, uu, ww, ss, wellpar.pi);
    ASSERT_LE(fabsl(eigsol.E1 - e1), wellpar.tol);
    ASSERT_LE(fabsl(eigsol.E2 - e2), wellpar.tol);
    ld de = e2 - e1, t = 2 * wellpar.pi / (de * wellpar.dph);
    // What the README promises from the stored levels: dE within u, T between its ends' periods.
    double d = eigsol.E2 - eigsol.E1, u = 2 * wellpar.tol, c = 2 * wellpar.pi / wellpar.dph;
    double tc = c / d, tlo = c / (d + u), thi = c / (d - u);
    size_t k = line.find("dE = ");
    ASSERT_NE(k, std::string::npos) << line;
    double dp, up, tt, dt;
    if (ss > 0.5) {
      ASSERT_EQ(
          sscanf(line.c_str() + k, "dE = %lf +/- %lf   T = %lf +/- %lf steps", &dp, &up, &tt, &dt),
          4)
          << line;
      const double q = 1e-6; // the place of u's one digit
      EXPECT_NEAR(up / q, round(up / q), 1e-6) << "one digit at u's place: " << line;
      EXPECT_LE(dp - up, d - u + 1e-15) << "the range holds all of d +/- u: " << line;
      EXPECT_GE(dp + up, d + u - 1e-15) << line;
      EXPECT_LE(up, u + q + 1e-15) << "rounded up by at most one unit: " << line;
      EXPECT_LE(fabsl(de - dp), up) << "dE holds the splitting";
      // T: two digits, at least to the step.
      double qt = fmax(1.0, leading(dt) / 10);
      EXPECT_EQ(fmod(dt, qt), 0) << line;
      EXPECT_EQ(fmod(tt, qt), 0) << "T rounded to the place of its uncertainty: " << line;
      if (qt > 1) EXPECT_GE(dt / qt, 10) << "two digits: " << line;
      EXPECT_LE(tt - dt, tlo) << "the range holds the period of d + u: " << line;
      EXPECT_GE(tt + dt, thi) << "the range holds the period of d - u: " << line;
      EXPECT_LE(dt, thi - tc + fabs(tt - tc) + qt) << "rounded up by at most one unit: " << line;
      EXPECT_LE(fabsl(t - tt), dt) << "T holds the period";
      if (ss > 1) EXPECT_GT(dt, 1000) << "a period known to 2 %";
    } else {
      ASSERT_EQ(sscanf(line.c_str() + k, "dE = %lf   T = %lf steps", &dp, &tt), 2) << line;
      EXPECT_LE(fabsl(de - dp), 2 * wellpar.tol);
      EXPECT_LE(fabsl(t - tt), 0.5) << "T to the step";
      EXPECT_GE(tlo, tt - 0.5) << "the whole range rounds to that step";
      EXPECT_LE(thi, tt + 0.5);
    }
    EXPECT_EQ(readline(648).find("too coarse"), std::string::npos) << "tol is fine for it";
  }
}

// With tol = 1, as coarse as the levels, the readout says so and gives no period; the splitting
// chart, found to its own precision, draws all its points but no mark at the shape's splitting;
// the tunnelling chart has no period marks.
TEST_F(Plot, ATolAsCoarseAsTheLevelsIsSaid) {
  wellpar.ww = 1.0;
  wellpar.tol = 1.0;
  rlog.clear();
  zarneps(10.0, 1.0, 0.2);
  EXPECT_EQ(eigsol.E1, 1.75);
  EXPECT_EQ(eigsol.E2, 2.25);
  // The levels to the units place, as tol allows; dE at most 0.5 + 2 tol, rounded up.
  EXPECT_TRUE(readline(628).ends_with("E1 = 2  E2 = 2  dE < 3   T = -")) << readline(628);
  EXPECT_EQ(readline(648), "tol = 1 is too coarse for the splitting: lower it on line 4");
  EXPECT_EQ(readcolor(648, "tol"), (long long)grey);
  EXPECT_EQ(zarnperiod(), 0);
  std::vector<rcall> sp = areacalls(ASPLIT);
  // The chart finds its points, and the shape's mark, whatever tol.
  EXPECT_EQ(count(sp, "Rect"), 1) << "the mark at the splitting the chart found";
  EXPECT_NEAR(
      eigsol.split.denow,
      (double)(lowestlevel(1, 10, 1, 0.2L, wellpar.pi) - lowestlevel(0, 10, 1, 0.2L, wellpar.pi)),
      1e-4 * eigsol.split.denow);
  for (int i = 0; i < NSPLIT; ++i) EXPECT_LE(readout.splitdu[i], 1e-4 * readout.splitde[i]) << i;
  EXPECT_EQ(wellpar.tol, 1.0);
}

// Period marks only where there is a period the frames can follow: none without an odd level,
// none without a splitting, none at a speed that makes a period shorter than two steps; the
// file's shape, whose period falls inside the run, has them.
TEST_F(Plot, NoPeriodMarksWithoutAPeriod) {
  wellpar.ww = 1.0;
  const struct {
    const char* name;
    double uu, tol, f;
    bool marks;
  } cases[] = {
      {"the file's shape", 10.0, 1e-6, 1, true},
      {"no odd level", 0.5, 1e-6, 1, false},
      {"no splitting known", 10.0, 1.0, 1, false},
      {"a period of 1.1 steps, too short for the frames", 10.0, 1e-6, 200, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wellpar.tol = c.tol;
    speed.f = c.f;
    rlog.clear();
    zarneps(c.uu, 1.0, 0.2);
    std::vector<rcall> tc = areacalls(ATUNNEL);
    EXPECT_EQ(count(tc, "Text", "T/2") + count(tc, "Text", "T"), c.marks ? 2 : 0);
    // The axes and their two ticks are four lines; every mark adds its dots.
    EXPECT_EQ(count(tc, "Line") > 4, c.marks);
  }
  speed.f = 1;
  // The level that does not exist is not drawn above the top of the potential.
  rlog.clear();
  zarneps(0.5, 1.0, 0.2);
  int32_t ytop = itrunc(plotpar.iy0e - 0.5 * plotpar.yscp);
  for (const rcall& c : rlog) {
    if (c.op == "PatBlt" && c.a[0] >= zarnarea[APLOT].right) break;
    if (c.op == "Line" || c.op == "Move") {
      EXPECT_GE(c.a[1], ytop - 1) << c.op << " " << c.a[0];
    }
  }
}

// Lines the stationary plot drew with the pen of colour c.
int plotlines(COLORREF c) {
  int n = 0;
  long long pen = -1;
  for (const rcall& k : areacalls(APLOT)) {
    if (k.op == "Pen") pen = k.a[0];
    n += k.op == "Line" && pen == (long long)c;
  }
  return n;
}

// What the readout calls unknown is not drawn: a state without a level below U, or a run where
// there are not two levels or their splitting is not above its uncertainty, which says why.
TEST_F(Plot, NoStateOrRunFromWhatTheBandCallsUnknown) {
  wellpar.ww = 1.0;
  const struct {
    const char* name;
    double uu, tol;
    bool drawn[2];    // the even state, the odd state
    const char* note; // after a run, empty when the run went to its last step
  } cases[] = {
      {"the file's shape", 10.0, 1e-6, {true, true}, ""},
      {"no odd level",
       0.5,
       1e-6,
       {true, false},
       "no run: it needs both levels, and no odd level was found below U"},
      {"no level",
       -1.0,
       1e-6,
       {false, false},
       "no run: it needs both levels, and no even or odd level was found below U"},
      {"no splitting known",
       10.0,
       1.0,
       {true, true},
       "no run: dE is not above its uncertainty, so its period is not known (T = -)"},
  };
  const int n = ngrid();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wellpar.tol = c.tol;
    rlog.clear();
    zarneps(c.uu, 1.0, 0.2);
    // A state drawn is its level, its two mirrored curves of 2n - 1 points; none, nothing.
    EXPECT_EQ(plotlines(red), c.drawn[0] ? 1 + 2 * (2 * n - 2) : 0);
    EXPECT_EQ(plotlines(cyan), c.drawn[1] ? 1 + 2 * (2 * n - 2) : 0);
    rlog.clear();
    zarnmn((HWND)this, WM_COMMAND, IDM_RUN, 0);
    bool ran = !c.note[0];
    EXPECT_EQ(tdstate.istp, ran ? plotpar.nstp : 0);
    EXPECT_EQ(frame.step, ran ? plotpar.nstp : 0);
    if (!ran) {
      EXPECT_EQ(readline(668), c.note);
    }
  }
}

// Before the first Get E and PSI: a run and Reset say that there is nothing to show yet and to
// choose Get E and PSI, and draw nothing; Get then solves the file's well.
TEST_F(Plot, HintsBeforeTheFirstSolve) {
  const struct {
    WORD id;
    const char* note;
  } cases[] = {{IDM_RUN, "nothing to run yet: choose Get E and PSI (Alt+G) first"},
               {IDM_RESET, "nothing to reset yet: choose Get E and PSI (Alt+G) first"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    rlog.clear();
    zarnmn((HWND)this, WM_COMMAND, c.id, 0);
    EXPECT_EQ(readline(668), c.note);
    EXPECT_EQ(tdstate.istp, 0);
    EXPECT_EQ(readout.ksolved, 0);
    EXPECT_EQ(rcount("Line") + rcount("Rect") + rcount("Move"), 0) << "no picture";
    EXPECT_NE(readline(648).find("drag the white boxes"), std::string::npos) << readline(648);
  }
  rlog.clear();
  zarnmn((HWND)this, WM_COMMAND, IDM_GET, 0);
  EXPECT_EQ(readline(648), "");
  EXPECT_EQ(readline(668), "") << "the command cleared the note";
  EXPECT_TRUE(readline(628).ends_with("T = 216 steps")) << readline(628);
}

// A well wider than the picture is drawn as before, with a note that names the scale to lower;
// the splitting chart says that the width handle has no range instead of drawing an axis.
TEST_F(Plot, AWellWiderThanThePicture) {
  wellpar.ww = 5.0;
  rlog.clear();
  zarneps(10.0, 5.0, 0.2);
  // 63 = (nxp dxp - 42) / w: the width handle's clamps 2 pixels apart.
  EXPECT_EQ(readline(668), "the well is wider than the picture: lower xsc (line 3) to 63");
  std::vector<rcall> sp = areacalls(ASPLIT);
  EXPECT_EQ(count(sp, "Text", "the width handle has"), 1);
  EXPECT_EQ(count(sp, "Line"), 0) << "no axis";
  wellpar.ww = 2.0;
  rlog.clear();
  zarneps(10.0, 2.0, 0.0);
  std::string notes = readline(648) + " " + readline(668);
  EXPECT_EQ(notes.find("wider than the picture"), std::string::npos) << "a well that just fits";
  EXPECT_EQ(count(areacalls(ASPLIT), "Text", "the width handle has"), 0);
}

// The splitting chart's curve ends in its last point: a line leaves out its end, so the point is
// drawn on its own, in the curve's pen, right after the curve.
TEST_F(Plot, SplittingChartDrawsItsLastPoint) {
  wellpar.ww = 1.0;
  rlog.clear();
  zarneps(10.0, 1.0, 0.2);
  std::vector<rcall> sp = areacalls(ASPLIT);
  size_t k = 0;
  while (k < sp.size() && !(sp[k].op == "Pen" && sp[k].a[0] == (long long)white)) ++k;
  std::vector<rcall> pts;
  for (++k; k < sp.size() && (sp[k].op == "Move" || sp[k].op == "Line"); ++k) pts.push_back(sp[k]);
  ASSERT_EQ(pts.size(), 16u);
  ASSERT_LT(k + 2, sp.size());
  EXPECT_EQ(sp[k].op, "Pen");
  EXPECT_EQ(sp[k].a[0], (long long)white);
  EXPECT_EQ(sp[k + 1].op, "Move");
  EXPECT_EQ(sp[k + 1].a, pts.back().a);
  EXPECT_EQ(sp[k + 2].op, "Line");
  EXPECT_EQ(sp[k + 2].a, (std::vector<long long>{pts.back().a[0] + 1, pts.back().a[1]}));
}

} // namespace
