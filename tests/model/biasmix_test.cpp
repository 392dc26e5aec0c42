// SPDX-License-Identifier: GPL-3.0-or-later
// biasmix_test.cpp: the start of a run and its transfer against the two states' motion summed
// here from their samples, the two-level picture and the crossing chart's points against the
// levels solved here on their own, and the lesson's figures for the shipped shapes.
#include "biasref.h"
#include "zarnbias.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double FILEPI = 3.14159265;

// Both states of a shape, its levels found to tol.
void states(double uu, double ww, double ss, double eps, double tol, biasstate_t st[2]) {
  biaslev_t lv;
  ASSERT_EQ(zarnbiaslevels(uu, ww, ss, eps, FILEPI, tol, &lv), 0);
  for (int j = 0; j < 2; ++j) ASSERT_EQ(zarnbiasstate(uu, ww, ss, eps, FILEPI, lv.e[j], &st[j]), 0);
}

// The integrals of psi_i psi_j over x < 0 (lft) and over the whole axis (all) from the states'
// samples, by the trapezoid rule on a fine grid out to where the walls leave nothing.
struct sums {
  double lft[3], all[3]; // 11, 22, 12
};

sums sampled(const biasstate_t st[2]) {
  const int n = 40000;
  double kap = std::fmin(st[0].kap0, st[1].kap0), x1 = st[0].ss + st[0].ww + 40 / kap;
  double dx = x1 / (n - 1);
  std::vector<double> l[2], r[2];
  for (int j = 0; j < 2; ++j) {
    l[j].resize(n), r[j].resize(n);
    zarnbiaswvfn(&st[j], dx, n, l[j].data(), r[j].data());
  }
  sums s = {};
  for (int i = 0; i < n; ++i) {
    double w = (i == 0 || i == n - 1) ? 0.5 * dx : dx;
    double a[3] = {l[0][i] * l[0][i], l[1][i] * l[1][i], l[0][i] * l[1][i]};
    double b[3] = {r[0][i] * r[0][i], r[1][i] * r[1][i], r[0][i] * r[1][i]};
    for (int k = 0; k < 3; ++k) s.lft[k] += w * a[k], s.all[k] += w * (a[k] + b[k]);
  }
  return s;
}

// The share left of the centre of g1 psi1 + g2 psi2 at the phase difference phi of the two.
double leftshare(const sums& s, double g1, double g2, double phi) {
  double l = g1 * g1 * s.lft[0] + g2 * g2 * s.lft[1] + 2 * g1 * g2 * s.lft[2] * cos(phi);
  double a = g1 * g1 * s.all[0] + g2 * g2 * s.all[1] + 2 * g1 * g2 * s.all[2] * cos(phi);
  return l / a;
}

// The start is normalised and holds more on the right than any other combination; the motion
// from it, followed over a period, reaches its transfer at the most on the left.
TEST(BiasStart, LargestRightShareAndItsTransfer) {
  const struct {
    double uu, ww, ss, eps;
  } cases[] = {{10, 1, 0.2, 0.0}, {10, 1, 0.2, 0.2}, {10, 1, 0.2, -0.5},
               {10, 1, 0.2, 3.0}, {10, 1, 0.0, 0.4}, {17.8177, 1, 0.15, 0.03}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ss << " " << c.eps);
    biasstate_t st[2];
    states(c.uu, c.ww, c.ss, c.eps, 0, st);
    biasstart_t sp;
    zarnbiasstart(st, &sp);
    sums s = sampled(st);
    EXPECT_NEAR(sp.norm[0], s.all[0], 1e-7 * s.all[0]);
    EXPECT_NEAR(sp.norm[1], s.all[1], 1e-7 * s.all[1]);
    EXPECT_NEAR(s.all[2], 0, 1e-7); // the states are orthogonal
    double g1 = sp.g[0], g2 = sp.g[1];
    EXPECT_NEAR(g1 * g1 * s.all[0] + g2 * g2 * s.all[1] + 2 * g1 * g2 * s.all[2], 1, 1e-7);
    EXPECT_NEAR(1 - leftshare(s, g1, g2, 0), sp.right, 1e-7);
    // No combination holds more on the right.
    double best = 0;
    for (int i = 0; i < 20000; ++i) {
      double th = M_PI * i / 20000;
      best = fmax(best, 1 - leftshare(s, cos(th) / sqrt(s.all[0]), sin(th) / sqrt(s.all[1]), 0));
    }
    EXPECT_LE(best, sp.right + 1e-7);
    EXPECT_GT(best, sp.right - 1e-6);
    // The motion: the phase difference runs through a period.
    double most = 0;
    for (int i = 0; i <= 100000; ++i)
      most = fmax(most, leftshare(s, g1, g2, 2 * M_PI * i / 100000));
    EXPECT_NEAR(sp.transfer, most, 1e-7);
    EXPECT_LE(sp.transfer, 1.0);
  }
}

// At eps = 0 the start is the combination of the two states of equal weight, its share on the
// right 99.25 % for the shipped shape, and the motion carries as much across.
TEST(BiasStart, ZeroBiasOfTheShippedShape) {
  biasstate_t st[2];
  states(10, 1, 0.2, 0, 0, st);
  biasstart_t sp;
  zarnbiasstart(st, &sp);
  EXPECT_NEAR(sp.g[0] * sp.g[0] * sp.norm[0], 0.5, 1e-9);
  EXPECT_NEAR(sp.g[1] * sp.g[1] * sp.norm[1], 0.5, 1e-9);
  EXPECT_NEAR(sp.right, 0.9925, 5e-5);
  EXPECT_NEAR(sp.transfer, sp.right, 1e-9);
}

// The single well's level against the reference's, on floors above and below 0.
TEST(BiasTwoLevel, SingleWell) {
  for (double fl : {-5.0, -0.2, 0.0, 0.2, 3.0, 9.0})
    for (double ww : {0.5, 1.0, 2.0}) {
      SCOPED_TRACE(testing::Message() << fl << " " << ww);
      EXPECT_NEAR(zarnbiaswell(10, ww, FILEPI, fl), (double)wellref(10, ww, FILEPI, fl), 1e-12);
    }
  EXPECT_TRUE(std::isnan(zarnbiaswell(10, 1, FILEPI, 10)));
  EXPECT_TRUE(std::isnan(zarnbiaswell(10, 0, FILEPI, 0)));
  // A barrier far thicker than the decay length leaves each level that of its own well.
  biaslev_t lv;
  ASSERT_EQ(zarnbiaslevels(10, 1, 2.5, 0.3, FILEPI, 0, &lv), 0);
  EXPECT_NEAR(lv.e[0], zarnbiaswell(10, 1, FILEPI, 0), 1e-9);
  EXPECT_NEAR(lv.e[1], zarnbiaswell(10, 1, FILEPI, 0.3), 1e-9);
}

// At U = 10, w = 1, s = 0.2: the splittings, the two-level values' distance below them, the
// levels at eps = 0.2, epseff and the two predictions of the transfer there, each to the digits
// it is given, from the reference; and the program's own within a digit's tenth of them.
TEST(BiasTwoLevel, FiguresOfTheShippedShape) {
  ld d0 = 0;
  const struct {
    double eps, split, below;
  } cases[] = {{0.0, 0.333979, 0},
               {0.1, 0.3483, 0.40},
               {0.2, 0.3853, 0.59},
               {0.5, 0.5777, 0.44},
               {1.0, 0.9926, 0.01}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.eps);
    std::vector<ld> ref = biaslevels(10, 1, 0.2, c.eps, FILEPI);
    ASSERT_EQ(ref.size(), 2u);
    ld sp = ref[1] - ref[0];
    if (c.eps == 0) {
      d0 = sp;
      EXPECT_NEAR((double)sp, 0.3339797, 1e-7); // given as 0.333979, its digits cut
      continue;
    }
    EXPECT_NEAR((double)sp, c.split, 5e-5);
    ld ee = wellref(10, 1, FILEPI, c.eps) - wellref(10, 1, FILEPI, 0);
    double below = (double)(100 * (1 - sqrtl(d0 * d0 + ee * ee) / sp));
    EXPECT_NEAR(below, c.below, 0.005);
    biastwo_t tw;
    zarnbiastwo(10, 1, FILEPI, c.eps, (double)d0, &tw);
    EXPECT_NEAR(tw.split, (double)sqrtl(d0 * d0 + ee * ee), 1e-12);
  }
  std::vector<ld> ref = biaslevels(10, 1, 0.2, 0.2, FILEPI);
  EXPECT_NEAR((double)ref[0], 1.886838, 5e-7);
  EXPECT_NEAR((double)ref[1], 2.272146, 5e-7);
  biastwo_t tw;
  zarnbiastwo(10, 1, FILEPI, 0.2, (double)d0, &tw);
  EXPECT_NEAR(tw.epseff, 0.1875, 5e-5);
  EXPECT_NEAR(tw.lev[1] - tw.lev[0], tw.split, 1e-12);
  EXPECT_NEAR(0.5 * (tw.lev[0] + tw.lev[1]), 0.5 * (tw.e0[0] + tw.e0[1]), 1e-12);
  EXPECT_NEAR(100 * tw.transfer, 76.0, 0.05);
  biasstate_t st[2];
  states(10, 1, 0.2, 0.2, 1e-6, st);
  biasstart_t sp;
  zarnbiasstart(st, &sp);
  EXPECT_NEAR(100 * sp.transfer, 76.2, 0.05);
}

// The crossing chart's points: eps running from where epseff is -5 delta0 through 0 to +5
// delta0, the levels there as the reference finds them to a ten-thousandth of delta0, the
// single wells' levels and the two-level splitting, which lies within 1.2 % of the exact one
// over +/- 3 delta0; a thick barrier's small delta0 known as well despite a coarse tol.
TEST(BiasCrossing, PointsAgainstTheReference) {
  const struct {
    double uu, ww, ss, tol;
  } cases[] = {{10, 1, 0.2, 1e-6}, {20, 1, 0.8, 1e-6}, {17.8177, 1, 0.15, 1e-6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ss);
    crosspts_t cp;
    ASSERT_EQ(zarnbiascross(c.uu, c.ww, c.ss, FILEPI, c.tol, &cp), 0);
    std::vector<ld> r0 = biaslevels(c.uu, c.ww, c.ss, 0, FILEPI);
    ld d0 = r0[1] - r0[0], wl = wellref(c.uu, c.ww, FILEPI, 0);
    EXPECT_NEAR(cp.delta0, (double)d0, 1e-4 * d0);
    EXPECT_NEAR(cp.wl, (double)wl, 1e-12);
    // As far as 5 delta0 takes delta0's own uncertainty.
    EXPECT_NEAR((double)(wellref(c.uu, c.ww, FILEPI, cp.eps0) - wl), -5 * d0, 6e-4 * d0);
    EXPECT_NEAR((double)(wellref(c.uu, c.ww, FILEPI, cp.eps1) - wl), 5 * d0, 6e-4 * d0);
    EXPECT_EQ(cp.eps[0], cp.eps0);
    EXPECT_EQ(cp.eps[NBIASX / 2], 0.0);
    EXPECT_EQ(cp.eps[NBIASX - 1], cp.eps1);
    int nnear = 0;
    for (int i = 0; i < NBIASX; ++i) {
      SCOPED_TRACE(i);
      if (i) {
        EXPECT_GT(cp.eps[i], cp.eps[i - 1]);
      }
      std::vector<ld> r = biaslevels(c.uu, c.ww, c.ss, cp.eps[i], FILEPI);
      ASSERT_EQ(r.size(), 2u);
      EXPECT_NEAR(cp.e1[i], (double)r[0], 1e-4 * d0);
      EXPECT_NEAR(cp.e2[i], (double)r[1], 1e-4 * d0);
      ld wr = wellref(c.uu, c.ww, FILEPI, cp.eps[i]);
      EXPECT_NEAR(cp.wr[i], (double)wr, 1e-12);
      EXPECT_NEAR(cp.two[i], (double)sqrtl(d0 * d0 + (wr - wl) * (wr - wl)), 2e-4 * d0);
      if (fabsl(wr - wl) <= 3 * d0) {
        EXPECT_LT(fabs(cp.two[i] / (cp.e2[i] - cp.e1[i]) - 1), 0.012);
        nnear++;
      }
    }
    EXPECT_GT(nnear, 15);
  }
  crosspts_t cp;
  EXPECT_EQ(zarnbiascross(0.5, 1, 0.2, FILEPI, 1e-6, &cp), 2);
  EXPECT_TRUE(std::isnan(cp.delta0) && std::isnan(cp.e1[0]) && std::isnan(cp.eps[NBIASX - 1]));
}

// The lesson's shipped shapes, in their units from the constants written here (h, c, eV exact;
// CODATA 2018 masses; 1 D = 1e-21 / c C m).
const ld H = 6.62607015e-34L, CL = 299792458.0L, HB = H / (2 * PI), ME = 9.1093837015e-31L;
const ld AMU = 1.66053906660e-27L, MH = 1.00782503223L, MN = 14.00307400443L;

// The energy unit hbar^2 pi^2 / (8 m L0^2) in joules.
ld eunit(ld m, ld len) {
  return HB * HB * PI * PI / (8 * m * len * len);
}

// The eps (model units) where the single wells' levels differ by ee, by bisection.
ld epsfor(ld uu, ld ww, ld ee) {
  ld lo = 0, hi = uu / 2, w0 = wellref(uu, ww, FILEPI, 0);
  for (int it = 0; it < 80; ++it) {
    ld m = (lo + hi) / 2;
    (wellref(uu, ww, FILEPI, m) - w0 < ee ? lo : hi) = m;
  }
  return (lo + hi) / 2;
}

// ammonia in a field of 10 kV/cm: epseff = 2 mu E with mu = 1.4718 D: eps near 0.507 cm^-1,
// the splitting 0.7962 cm^-1 at eps = 0 and about 0.9374 cm^-1 then (0.9372 in the two-level
// picture), 28.10 GHz.
TEST(BiasPresets, AmmoniaInAField) {
  const double uu = 17.5118, ww = 1.128148, ss = 0.435926;
  ld cm = H * CL * 100, j = eunit(3 * MH * MN / (3 * MH + MN) * AMU, 0.38e-10L);
  ld ee = 2 * 1.4718L * 1e-21L / CL * 1e6L / j; // in the model's energy unit
  EXPECT_NEAR((double)(ee * j / cm), 0.4943, 5e-5);
  ld eps = epsfor(uu, ww, ee);
  EXPECT_NEAR((double)(eps * j / cm), 0.507, 5e-4);
  std::vector<ld> r0 = biaslevels(uu, ww, ss, 0, FILEPI), r = biaslevels(uu, ww, ss, eps, FILEPI);
  ld d0 = r0[1] - r0[0];
  EXPECT_NEAR((double)(d0 * j / cm), 0.7962, 5e-5);
  EXPECT_NEAR((double)(sqrtl(d0 * d0 + ee * ee) * j / cm), 0.9372, 5e-5);
  EXPECT_NEAR((double)((r[1] - r[0]) * j / cm), 0.9374, 5e-5);
  EXPECT_NEAR((double)((r[1] - r[0]) * j / H / 1e9L), 28.10, 0.005);
  // The program's levels there, found to the preset's tol.
  biaslev_t lv;
  ASSERT_EQ(zarnbiaslevels(uu, ww, ss, (double)eps, FILEPI, 1e-9, &lv), 0);
  EXPECT_NEAR(lv.e[1] - lv.e[0], (double)(r[1] - r[0]), lv.du[0] + lv.du[1]);
  biastwo_t tw;
  zarnbiastwo(uu, ww, FILEPI, (double)eps, (double)d0, &tw);
  EXPECT_NEAR(tw.epseff, (double)ee, 1e-9);
}

// gaas biased so that epseff = delta0: the two-level picture carries half across with a period
// 1 / sqrt 2 of the unbiased one (0.947 ps / sqrt 2 = 0.670 ps); exactly about 0.668 ps and
// 50.8 %.
TEST(BiasPresets, GaasBiased) {
  const double uu = 17.8177, ww = 1.0, ss = 0.15;
  ld j = eunit(0.067L * ME, 10e-9L), ps = 1e-12L;
  std::vector<ld> r0 = biaslevels(uu, ww, ss, 0, FILEPI);
  ld d0 = r0[1] - r0[0], eps = epsfor(uu, ww, d0);
  std::vector<ld> r = biaslevels(uu, ww, ss, eps, FILEPI);
  EXPECT_NEAR((double)(H / (d0 * j) / ps), 0.947, 5e-4);
  EXPECT_NEAR((double)(H / (d0 * j) / sqrtl(2) / ps), 0.670, 5e-4);
  EXPECT_NEAR((double)(H / ((r[1] - r[0]) * j) / ps), 0.668, 5e-4);
  biasstate_t st[2];
  states(uu, ww, ss, (double)eps, 1e-6, st);
  biasstart_t sp;
  zarnbiasstart(st, &sp);
  EXPECT_NEAR(100 * sp.transfer, 50.8, 0.05);
  biastwo_t tw;
  zarnbiastwo(uu, ww, FILEPI, (double)eps, (double)d0, &tw);
  EXPECT_NEAR(tw.transfer, 0.5, 1e-9);
}

} // namespace
