// SPDX-License-Identifier: GPL-3.0-or-later
// The splitting chart's points against the splitting found here on its own in long double,
// through the recording window system: a point drawn as exact lies within its stated precision
// and within a pixel of the true splitting whatever the file's tol, and a point the doubles
// cannot resolve is drawn apart from the curve, as a caret at a bound above the true splitting.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../solver/levels.h"
#include "plotfix.h"
#include "zarnunits.h"

namespace {

// The splitting chart's box.
const long long SX0 = 850, SX1 = 996, SY0 = 62, SY1 = 346;

// The chart's decades as its calls draw them: the bottom one is always labelled, and every
// decade up to the top row has its tick.
struct Scale {
  int d0 = 0, d1 = 0;
  double y(ld de) const { return SY1 - (double)(log10l(de) - d0) * (SY1 - SY0) / (d1 - d0); }
};
Scale scale(const std::vector<rcall>& calls) {
  Scale sc;
  int ticks = 0;
  for (const rcall& c : calls) {
    if (c.op == "Move" && c.a[0] == SX0 - 4) ++ticks;
    if (c.op != "Text" || c.a[0] >= SX0 || c.a[1] + 8 != SY1) continue;
    const std::string& t = c.text;
    sc.d0 = t == "1" ? 0 : t == "10" ? 1 : std::stoi(t.substr(2));
  }
  sc.d1 = sc.d0 + ticks - 1;
  return sc;
}

// The calls of the points: from the first selection of the points' pen after the decades' ticks
// to the law's pen.
std::vector<rcall> pointcalls(const std::vector<rcall>& calls) {
  std::vector<rcall> out;
  bool in = false;
  for (const rcall& c : calls) {
    if (c.op == "Pen" && c.a[0] == (long long)LAWCLR) break;
    in = in || (c.op == "Pen" && c.a[0] == (long long)clrref[0]);
    if (in && (c.op == "Move" || c.op == "Line")) out.push_back(c);
  }
  return out;
}

// The first point call of column x (give or take the rounding of the column), or null.
const rcall* at(const std::vector<rcall>& pts, double x) {
  for (const rcall& c : pts)
    if (fabs(c.a[0] - x) < 1) return &c;
  return nullptr;
}

// What a shape's chart showed.
struct Tally {
  int exact = 0, bounds = 0, none = 0, marks = 0;
};

class Split : public Plot {
protected:
  // Solves the shape uu, ww of the records and checks each of its chart's points against the
  // splitting found here, in the chart's unit f; adds what the chart showed to n.
  void check(double uu, double ww, double ss, Tally* n) {
    double tol = wellpar.tol;
    wellpar.ww = ww;
    rlog.clear();
    zarneps(uu, ww, ss);
    EXPECT_EQ(wellpar.tol, tol) << "the file's tol stays";
    auto calls = areacalls(ASPLIT);
    auto pts = pointcalls(calls);
    Scale sc = scale(calls);
    const char* sym;
    double f = zarnchartunit(&sym);
    ld pi = wellpar.pi;
    for (int i = 0; i < NSPLIT; ++i) {
      double s = readout.splitss[i], de = readout.splitde[i], ub = readout.splitub[i];
      SCOPED_TRACE(testing::Message() << "s = " << s);
      ld e1 = level(0, 0, uu, ww, s, pi), e2 = level(1, 0, uu, ww, s, pi), d = e2 - e1;
      double x = SX0 + (s - eigsol.split.s0) * (SX1 - SX0) / (eigsol.split.s1 - eigsol.split.s0);
      if (e1 >= uu || e2 >= uu) {
        // NOTE: where the doubles cannot tell a level just below uu from one at it, either is
        // right.
        if (uu - e2 > 1e-12 * uu) EXPECT_TRUE(std::isnan(de) && std::isnan(ub)) << de << " " << ub;
        n->none += std::isnan(de) && std::isnan(ub);
        continue;
      }
      ASSERT_NE(std::isnan(de), std::isnan(ub)) << "exact or a bound: " << de << " " << ub;
      const rcall* c = at(pts, x);
      ASSERT_TRUE(c) << "no point drawn at x = " << x;
      if (!std::isnan(de)) {
        ++n->exact;
        EXPECT_LE(fabsl(de - d), readout.splitdu[i]) << de << " against " << (double)d;
        // The true splitting's row lies in the pixel drawn, give or take a quarter pixel.
        double y = sc.y(d * f);
        EXPECT_GE(y, c->a[1] - 0.25) << de << " against " << (double)d;
        EXPECT_LE(y, c->a[1] + 1.25) << de << " against " << (double)d;
      } else {
        ++n->bounds;
        EXPECT_GT(ub, d) << "a bound above the true splitting";
        EXPECT_LT(d, 1e-11 * e2) << "a splitting the doubles could resolve drawn as a bound";
        // A caret whose tip is at the bound's row, not joined to the curve.
        EXPECT_EQ(c->op, "Line");
        EXPECT_NEAR(c->a[1], sc.y(ub * f), 1.0);
        ASSERT_GT(c, pts.data());
        const rcall& m = c[-1];
        EXPECT_EQ(m.op, "Move");
        EXPECT_EQ(m.a[0], c->a[0] - 3);
        EXPECT_EQ(m.a[1], c->a[1] - 3);
      }
    }
    // The shape's own mark, a box about its splitting, where the chart draws one: on the true
    // splitting's row, give or take a pixel, whatever the file's tol.
    ld e1 = level(0, 0, uu, ww, ss, pi), e2 = level(1, 0, uu, ww, ss, pi);
    for (const rcall& c : calls) {
      if (c.op != "Rect") continue;
      ++n->marks;
      EXPECT_NEAR(c.a[1] + 3, sc.y((e2 - e1) * f), 1.25) << "the mark at s = " << ss;
    }
  }
};

// The shipped presets in their unit systems: their charts reach barriers where the file's tol is
// coarse against the splitting (gaas from s = 0.9 on, 1.1529e-5 at s = 0.984 once drawn against
// a true 1.0355e-5).
TEST_F(Split, PresetsPointsWithinAPixel) {
  for (const char* p : {"electron", "gaas", "ammonia"}) {
    SCOPED_TRACE(p);
    std::string f = std::string("datfil/") + p + ".beg";
    std::filesystem::copy_file(std::string(ZARN_SOURCE_DIR) + "/" + f, f);
    ASSERT_EQ(zarnbegfrom(f.c_str()), 0);
    kunits = zarnunitfind(p);
    Tally n;
    check(wellpar.uu0, wellpar.ww0, wellpar.ss0, &n);
    EXPECT_EQ(n.exact, NSPLIT);
    // At a barrier where the band's splitting, to the file's tol, lies 11% off (gaas).
    check(wellpar.uu0, wellpar.ww0, 0.984, &n);
    EXPECT_EQ(n.marks, 2);
  }
  kunits = 0;
}

// Shapes of their own: the wells whose points once lay beyond their precision or off the curve,
// a tol far coarser than the splitting and one finer than the doubles allow, and a thick barrier
// whose splittings fall below the doubles' rounding.
TEST_F(Split, ShapesPointsWithinAPixel) {
  const struct {
    double uu, ww, tol, el, eu;
    int bounds; // at least
  } cases[] = {
      {815.04639, 0.14236039, 5.48e-12, 0, 0, 10},
      {17.8177, 1.0, 1e-3, 1.8, 2.8, 0},
      {10, 1, 1.0, 1.5, 2.5, 0},
      {10, 1, 1e-300, 1.5, 2.5, 0},
      {400, 1, 1e-6, 0, 0, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.uu << " " << c.ww << " tol " << c.tol);
    wellpar.tol = c.tol;
    wellpar.el[0] = wellpar.el[1] = c.el;
    wellpar.eu[0] = wellpar.eu[1] = c.eu;
    Tally n;
    check(c.uu, c.ww, 0.2, &n);
    EXPECT_GE(n.bounds, c.bounds);
    EXPECT_EQ(n.exact + n.bounds, NSPLIT);
  }
}

// Random wells, U w^2 from 0.3 to 10^3.5, the file's intervals empty or near the levels, tol from
// 1e-2 to 1e-13. Prints how many points were drawn exact and as bounds.
TEST_F(Split, RandomWellsPointsWithinAPixel) {
  std::mt19937_64 rng(27);
  std::uniform_real_distribution<double> u01(0, 1);
  Tally n;
  for (int f = 0; f < 200 && !HasFailure(); ++f) {
    double ww = 0.1 + 1.1 * u01(rng), uu = pow(10, -0.5 + 4 * u01(rng)) / (ww * ww);
    double e0 = 4 / (ww * ww);
    wellpar.tol = pow(10, -2 - 11 * u01(rng));
    bool empty = u01(rng) < 0.5;
    wellpar.el[0] = wellpar.el[1] = empty ? 0 : 0.5 * fmin(e0, uu) * u01(rng);
    wellpar.eu[0] = wellpar.eu[1] = empty ? 0 : fmin(e0, uu) * (0.8 + u01(rng));
    SCOPED_TRACE(testing::Message() << f << ": " << uu << " " << ww << " tol " << wellpar.tol);
    check(uu, ww, 0.2, &n);
  }
  printf("random wells: %d points exact, %d bounds, %d without a level\n", n.exact, n.bounds,
         n.none);
  EXPECT_GT(n.exact, 1000);
  EXPECT_GT(n.bounds, 50);
}

} // namespace
