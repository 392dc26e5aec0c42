// SPDX-License-Identifier: GPL-3.0-or-later
// physics_test.cpp: both states over a sweep of shapes against the double well's matching
// conditions, solved here on their own in long double, and the shape of the samples.
#include "levels.h"
#include "solver_fixture.h"

#include <algorithm>
#include <cmath>

namespace {

// Which region of the well a grid point lies in: 0 barrier, 1 well, 2 wall.
int region(double x, double ww, double ss) {
  return x <= ss ? 0 : x <= ss + ww ? 1 : 2;
}

// Checks the samples of state ie against the equation in each region and across the edges.
void check_samples(int ie, double kk, double alp, double ww, double ss) {
  const double* p = ie == 0 ? eigsol.psi1 : eigsol.psi2;
  double dx = plotpar.dxp / plotpar.xsc;
  double ch = std::cosh(alp * dx), c = std::cos(kk * dx), s2 = std::pow(std::sin(kk * dx), 2);
  double kmax = std::max(kk, alp);
  // Parity: the even state starts flat (pure cosh), the odd one at 0 (pure sinh).
  if (ie == 0) {
    EXPECT_GT(p[0], 0.0);
    EXPECT_NEAR(p[1], p[0] * ch, 1e-12);
  } else {
    EXPECT_EQ(p[0], 0.0);
    EXPECT_NEAR(p[2], 2 * ch * p[1], 1e-12);
  }
  int nwell = 0;
  for (int i = 1; i + 1 < NXMAX; i++) {
    double xm = (i - 1) * dx, x = i * dx, xp = (i + 1) * dx;
    int r = region(x, ww, ss);
    ASSERT_LE(std::fabs(p[i]), 1.0 + 1e-12) << i;
    if (region(xm, ww, ss) == r && region(xp, ww, ss) == r) {
      if (r == 1) {
        // A sinusoid of amplitude 1: p[i]^2 - p[i-1] p[i+1] = sin^2(k dx).
        ASSERT_NEAR(p[i - 1] + p[i + 1], 2 * c * p[i], 1e-12) << i;
        ASSERT_NEAR((p[i] * p[i] - p[i - 1] * p[i + 1]) / s2, 1.0, 1e-7) << i;
        nwell++;
      } else if (r == 0) {
        ASSERT_NEAR(p[i - 1] + p[i + 1], 2 * ch * p[i], 1e-12) << i;
      } else {
        ASSERT_NEAR(p[i + 1], p[i] * std::exp(-alp * dx), 1e-12) << i; // decaying only
      }
    } else {
      // Across an edge the value and the slope go on: the step is at most the largest slope
      // times dx and the second difference at most the largest curvature times dx^2.
      ASSERT_LE(std::fabs(p[i + 1] - p[i]), kmax * dx * 1.001) << i;
      ASSERT_LE(std::fabs(p[i] - p[i - 1]), kmax * dx * 1.001) << i;
      ASSERT_LE(std::fabs(p[i - 1] + p[i + 1] - 2 * p[i]), kmax * kmax * dx * dx * 1.01) << i;
    }
  }
  EXPECT_GT(nwell, 50);
}

TEST_F(SolverTest, SweepOfShapes) {
  for (double uu : {5.0, 10.0, 20.0, 40.0})
    for (double ww : {0.5, 1.0, 2.0})
      for (double ss : {0.05, 0.2, 0.5}) {
        SCOPED_TRACE(fmt("uu %g ww %g ss %g", uu, ww, ss));
        wellpar = {};
        eigsol = {};
        wellpar.pi = 3.14159265, wellpar.tol = 1.0e-9;
        plotpar.dxp = 1, plotpar.nxp = NXMAX, plotpar.ysce = 60.0;
        plotpar.xsc = (NXMAX - 1) / (ss + ww + 0.6);
        double e[2];
        for (int ie = 0; ie < 2; ie++) {
          ld root = level(ie, 0, uu, ww, ss, wellpar.pi);
          ASSERT_LT(root, uu) << "no bound state of parity " << ie;
          ld next = std::min((ld)uu, level(ie, 1, uu, ww, ss, wellpar.pi));
          wellpar.el[ie] = (double)(root / 2), wellpar.eu[ie] = (double)((root + next) / 2);
          double kk, alp;
          zarnsrch(ie, uu, ww, ss, &kk, &alp);
          e[ie] = ie == 0 ? eigsol.E1 : eigsol.E2;
          EXPECT_LE(fabsl(e[ie] - root), wellpar.tol) << "ie " << ie;
          zarnwvfn(ie, kk, alp, ww, ss);
          check_samples(ie, kk, alp, ww, ss);
        }
        EXPECT_LT(e[0], e[1]);
      }
}

// zarnsolve gives the same energies and samples as the two searches and samplings in turn.
TEST_F(SolverTest, SolveRunsBothStatesInTurn) {
  sample_records();
  zarnsolve(20.0, 1.5, 0.3);
  eigsol_t got = eigsol;
  eigsol = {};
  double kk, alp;
  zarnsrch(0, 20.0, 1.5, 0.3, &kk, &alp);
  zarnwvfn(0, kk, alp, 1.5, 0.3);
  zarnsrch(1, 20.0, 1.5, 0.3, &kk, &alp);
  zarnwvfn(1, kk, alp, 1.5, 0.3);
  EXPECT_EQ(got.E1, eigsol.E1);
  EXPECT_EQ(got.E2, eigsol.E2);
  for (int i = 0; i < NXMAX; i++) {
    ASSERT_EQ(got.psi1[i], eigsol.psi1[i]) << i;
    ASSERT_EQ(got.psi2[i], eigsol.psi2[i]) << i;
  }
}

} // namespace
