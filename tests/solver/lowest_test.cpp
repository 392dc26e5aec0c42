// SPDX-License-Identifier: GPL-3.0-or-later
// lowest_test.cpp: the files whose intervals give no level or not the lowest one (an interval
// above U, an interval holding several levels of one parity, a barrier so wide that the test value
// overflows): each state found is the lowest level of its parity below U, as found on its own.
#include "levels.h"
#include "matching.h"
#include "solver_fixture.h"

#include <cfloat>
#include <cmath>
#include <random>

namespace {

// Line 2 of a parameter file and how each level must be found: 0 in the file's interval, 1 by
// the widened search with the file's interval holding another result (efile finite) or none.
struct Lowest {
  const char* name;
  double uu, ww, ss, el[2], eu[2];
  int kfound[2];
  bool efile[2];  // the file's interval gave a result that was set aside
  double want[2]; // the lowest levels as measured when the fault was found, or NaN
};

const Lowest lowest[] = {
    {"interval above U",
     10.0,
     1.0,
     0.2,
     {12.0, 2.0},
     {20.0, 2.5},
     {1, 0},
     {true, false},
     {1.8187831, 2.1527628}},
    {"interval holding several levels",
     10.0,
     3.0,
     0.2,
     {0.0, 2.0},
     {10.0, 2.5},
     {1, 1},
     {true, false},
     {0.33229605, NAN}},
    {"wide barrier",
     10.0,
     1.0,
     200.0,
     {1.5, 1.5},
     {2.0, 2.5},
     {0, 0},
     {false, false},
     {1.99113847, 1.99113847}},
    {"wide barrier, high U",
     391790.0,
     0.0193,
     15.09,
     {1.5, 2.0},
     {2.0, 2.5},
     {1, 1},
     {false, false},
     {NAN, NAN}},
};

TEST_F(SolverTest, EachStateIsTheLowestOfItsParity) {
  for (const Lowest& x : lowest) {
    SCOPED_TRACE(x.name);
    wellpar = {};
    eigsol = {};
    wellpar.el[0] = x.el[0], wellpar.eu[0] = x.eu[0], wellpar.el[1] = x.el[1];
    wellpar.eu[1] = x.eu[1], wellpar.tol = 1.0e-6, wellpar.pi = 3.14159265;
    plotpar.xsc = 150.0, plotpar.ysce = 60.0, plotpar.dxp = 2, plotpar.nxp = 180;
    zarnsolve(x.uu, x.ww, x.ss);
    const double e[2] = {eigsol.E1, eigsol.E2};
    for (int ie = 0; ie < 2; ++ie) {
      SCOPED_TRACE(ie);
      ld root = level(ie, 0, x.uu, x.ww, x.ss, wellpar.pi);
      ASSERT_LT(root, x.uu);
      EXPECT_LE(fabsl(e[ie] - root), wellpar.tol);
      if (!std::isnan(x.want[ie])) {
        EXPECT_NEAR((double)root, x.want[ie], 1e-6 * std::fmax(1.0, x.want[ie]));
      }
      EXPECT_EQ(eigsol.find.kfound[ie], x.kfound[ie]);
      EXPECT_EQ(std::isfinite(eigsol.find.efile[ie]), x.efile[ie]);
    }
    // The samples stay finite and within the amplitude of the sinusoid, however wide the barrier.
    for (int i = 0; i < 180; ++i) {
      ASSERT_TRUE(std::fabs(eigsol.psi1[i]) <= 1.0 + 1e-9) << i << " " << eigsol.psi1[i];
      ASSERT_TRUE(std::fabs(eigsol.psi2[i]) <= 1.0 + 1e-9) << i << " " << eigsol.psi2[i];
    }
  }
}

// A barrier whose cosh(alp ss) overflows a double: the samples near its edge against
// cosh(alp x) / cosh(alp ss) and sinh(alp x) / sinh(alp ss) in long double, which holds them.
TEST_F(SolverTest, WideBarrierSamplesAgainstLongDouble) {
  plotpar.xsc = 5.0, plotpar.ysce = 60.0, plotpar.dxp = 1, plotpar.nxp = NXMAX;
  const double kk = 2.2, alp = 10.0, ss = 99.9, ww = 1.0; // alp ss = 999
  for (int ie = 0; ie < 2; ++ie) {
    SCOPED_TRACE(ie);
    zarnwvfn(ie, kk, alp, ww, ss);
    const double* p = ie == 0 ? eigsol.psi1 : eigsol.psi2;
    ld arg2 = ie == 0 ? alp / kk : kk / alp;
    ld aa = ie == 0 ? 1 / sqrtl(arg2 * arg2 + 1) : arg2 / sqrtl(arg2 * arg2 + 1);
    int near = 0;
    for (int i = 0; i < NXMAX; ++i) {
      ld x = i / 5.0L;
      ASSERT_TRUE(std::isfinite(p[i])) << i;
      if (x > ss) break;
      ld want = ie == 0 ? aa * coshl(alp * x) / coshl(alp * (ld)ss)
                        : aa * sinhl(alp * x) / sinhl(alp * (ld)ss);
      ASSERT_NEAR(p[i], (double)want, 1e-12 + 1e-12 * fabsl(want)) << i;
      near += want > 1e-3;
    }
    EXPECT_GE(near, 3) << "some points near the edge are not 0";
  }
}

// Files a teacher might write, at random: any height (some at or below 0), width and barrier
// (some very wide), and intervals around the level, over the whole well, anywhere, above U,
// reversed or the shipped ones. Every level lies within tol of the one found on its own, and
// "no level" is said exactly where a parity has none below U.
TEST_F(SolverTest, RandomFilesGiveTheLowestLevels) {
  std::mt19937_64 rng(17);
  std::uniform_real_distribution<double> u01(0, 1);
  const double tols[] = {1e-6, 1e-4, 1e-8, 1e-3};
  int nlevels = 0, nnone = 0;
  for (int f = 0; f < 300; ++f) {
    double uu = u01(rng) < 0.08 ? -2 + 2 * u01(rng) : std::pow(10, -0.5 + 3 * u01(rng));
    double ww = std::pow(10, -1.3 + 2 * u01(rng));
    double ss = u01(rng) < 0.15 ? 20 + 300 * u01(rng) : 2 * u01(rng) * u01(rng);
    wellpar = {};
    eigsol = {};
    wellpar.pi = 3.14159265, wellpar.tol = tols[rng() % 4];
    plotpar.xsc = 150.0, plotpar.ysce = 60.0, plotpar.dxp = 2, plotpar.nxp = 180;
    ld root[2];
    for (int ie = 0; ie < 2; ++ie) {
      root[ie] = uu > 0 ? level(ie, 0, uu, ww, ss, wellpar.pi) : (ld)uu;
      double r = (double)root[ie], a = 1.5, b = 2.0 + ie * 0.5;
      switch (rng() % 6) {
      case 0:
        a = r * 0.9, b = r * 1.1;
        break;
      case 1:
        a = 0, b = uu;
        break;
      case 2:
        a = -5 + 2 * uu * u01(rng), b = a + std::fabs(uu) * u01(rng);
        break;
      case 3:
        a = uu * (1 + u01(rng)), b = a + 10;
        break;
      case 4:
        a = r * 1.1, b = r * 0.9;
        break;
      default:
        break;
      }
      wellpar.el[ie] = a, wellpar.eu[ie] = b;
    }
    zarnsolve(uu, ww, ss);
    const double e[2] = {eigsol.E1, eigsol.E2};
    for (int ie = 0; ie < 2; ++ie) {
      SCOPED_TRACE(fmt("file %d: U %g w %g s %g ie %d [%g, %g] tol %g", f, uu, ww, ss, ie,
                       wellpar.el[ie], wellpar.eu[ie], wellpar.tol));
      bool exists = uu > 0 && root[ie] < uu;
      nlevels += exists, nnone += !exists;
      EXPECT_EQ(eigsol.find.kfound[ie] == 2, !exists);
      if (exists) {
        EXPECT_LE(fabsl(e[ie] - root[ie]), wellpar.tol) << (double)root[ie];
        const double* p = ie == 0 ? eigsol.psi1 : eigsol.psi2;
        for (int i = 0; i < 180; ++i) ASSERT_LE(std::fabs(p[i]), 1.0 + 1e-9) << i;
      }
    }
  }
  EXPECT_GT(nlevels, 400);
  EXPECT_GT(nnone, 50);
}

} // namespace

namespace {

// Deep and wide wells whose files give no interval (line 2 ends in zeros), up to U w^2 = 10^12,
// thin and wide barriers: each level is the lowest of its parity, found from 0 up to U within
// tol of the one the matching condition gives in long double, in an interval that holds it.
TEST_F(SolverTest, DeepWellsGiveTheirLowestLevels) {
  const struct {
    double uu, ww, ss, tol, want[2];
  } cases[] = {
      {1e8, 2, 0, 1e-6, {0.249984, 0.999936}},
      {1e10, 1, 0, 1e-6, {0.999987, NAN}},
      {2.106e7, 4.589, 0, 1.2e-6, {0.047483, NAN}},
      {1e12, 1, 0, 1e-6, {NAN, NAN}},
      {1e11, 3, 0.5, 1e-9, {NAN, NAN}},
      {4e6, 500, 0.01, 1e-8, {NAN, NAN}},
      {1e12, 0.5, 300, 1e-6, {NAN, NAN}},
      {1.5e8, 1, 0.05, 1e-6, {NAN, NAN}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt("U %g w %g s %g", c.uu, c.ww, c.ss));
    wellpar = {};
    eigsol = {};
    wellpar.tol = c.tol, wellpar.pi = 3.14159265;
    plotpar.xsc = 150.0, plotpar.ysce = 60.0, plotpar.dxp = 2, plotpar.nxp = 180;
    zarnsolve(c.uu, c.ww, c.ss);
    const double e[2] = {eigsol.E1, eigsol.E2};
    for (int ie = 0; ie < 2; ++ie) {
      SCOPED_TRACE(ie);
      long double root = lowestlevel(ie, c.uu, c.ww, c.ss, wellpar.pi);
      ASSERT_TRUE(std::isfinite(root));
      if (!std::isnan(c.want[ie])) {
        EXPECT_NEAR((double)root, c.want[ie], 1e-6);
      }
      EXPECT_EQ(eigsol.find.kfound[ie], 1);
      EXPECT_LE(fabsl(e[ie] - root), c.tol + 4 * DBL_EPSILON * e[ie]) << (double)root;
      EXPECT_LE(eigsol.find.elw[ie], root);
      EXPECT_GE(eigsol.find.euw[ie], root);
    }
  }
}

} // namespace
