// SPDX-License-Identifier: GPL-3.0-or-later
// bias_test.cpp: the biased well's levels against its matching solved here on their own in long
// double, over random wells and the cases that can break them, and its states' samples.
#include "biasref.h"
#include "solver/levels.h"
#include "zarn.h"
#include "zarnbias.h"
#include "zarnmodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <random>

namespace {

const double FILEPI = 3.14159265;

// The levels of a shape, expected found.
biaslev_t levels(double uu, double ww, double ss, double eps, double tol, double pi = FILEPI) {
  biaslev_t lv;
  EXPECT_EQ(zarnbiaslevels(uu, ww, ss, eps, pi, tol, &lv), 0);
  return lv;
}

// Random wells, some with a level below the raised floor and some below 0: both levels within
// their ranges of the reference's, in order, and the ranges no wider than tol allows.
TEST(BiasLevels, RandomWellsWithinTheirRanges) {
  std::mt19937 rng(30);
  std::uniform_real_distribution<double> u01(0, 1);
  const double tols[] = {1e-6, 1e-9, 0.0};
  int nfound = 0, nevan = 0, nneg = 0, nnone = 0;
  for (int i = 0; i < 600; ++i) {
    double uu = 0.3 + 60 * u01(rng) * u01(rng), ww = 0.3 + 2.7 * u01(rng), ss = u01(rng) * u01(rng);
    double eps = uu * (1.9 * u01(rng) - 0.95), tol = tols[i % 3];
    if (i % 7 == 0) eps *= 1e-6;
    SCOPED_TRACE(testing::Message() << uu << " " << ww << " " << ss << " " << eps << " " << tol);
    std::vector<ld> ref = biaslevels(uu, ww, ss, eps, FILEPI);
    biaslev_t lv;
    int k = zarnbiaslevels(uu, ww, ss, eps, FILEPI, tol, &lv);
    if (ref.size() < 2) {
      EXPECT_EQ(k, 2);
      nnone++;
      continue;
    }
    ASSERT_EQ(k, 0);
    nfound++;
    for (int j = 0; j < 2; ++j) {
      EXPECT_LE(fabsl(lv.e[j] - ref[j]), lv.du[j]) << j;
      EXPECT_LE(lv.du[j], tol + 64 * DBL_EPSILON * uu) << j;
    }
    EXPECT_LT(lv.e[0], lv.e[1]);
    nevan += lv.e[0] < eps;
    nneg += lv.e[0] < 0;
  }
  EXPECT_GT(nfound, 400);
  EXPECT_GT(nevan, 50);
  EXPECT_GT(nneg, 50);
  EXPECT_GT(nnone, 10);
}

// A doublet far finer than tol still comes out in order, each level within its range.
TEST(BiasLevels, DoubletFinerThanTol) {
  for (double eps : {0.0, 1e-9, -1e-9}) {
    SCOPED_TRACE(eps);
    std::vector<ld> ref = biaslevels(20, 1, 1.5, eps, FILEPI);
    ASSERT_EQ(ref.size(), 2u);
    ASSERT_LT(ref[1] - ref[0], 1e-8);
    biaslev_t lv = levels(20, 1, 1.5, eps, 1e-6);
    EXPECT_LT(lv.e[0], lv.e[1]);
    for (int j = 0; j < 2; ++j) EXPECT_LE(fabsl(lv.e[j] - ref[j]), lv.du[j]) << j;
  }
}

// Ever thicker barriers at eps = 0 against the even and odd levels of the symmetric well,
// solved on their own from their parities: each level within its range, in order while the
// doubles part them, down to a splitting of 1e-13.
TEST(BiasLevels, ThickBarriersAgainstTheParities) {
  for (double ss : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0}) {
    SCOPED_TRACE(ss);
    ld e1 = level(0, 0, 20, 1, ss, FILEPI), e2 = level(1, 0, 20, 1, ss, FILEPI);
    biaslev_t lv = levels(20, 1, ss, 0, 0);
    EXPECT_LE(fabsl(lv.e[0] - e1), lv.du[0]);
    EXPECT_LE(fabsl(lv.e[1] - e2), lv.du[1]);
    if (e2 - e1 > 1e-13) {
      EXPECT_LT(lv.e[0], lv.e[1]);
    }
  }
}

// Mirrored, the well lowered by e on the right is the one raised by e on the right with walls
// and barrier at uu + e, every energy less e; its states are the mirrored ones.
TEST(BiasLevels, NegativeBiasIsTheMirror) {
  const struct {
    double uu, ww, ss, e;
  } cases[] = {{10, 1, 0.2, 0.2}, {10, 1, 0.2, 3.0}, {17.8177, 1, 0.15, 0.05}, {6, 2, 0.5, 1.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.e);
    biaslev_t a = levels(c.uu, c.ww, c.ss, -c.e, 0), b = levels(c.uu + c.e, c.ww, c.ss, c.e, 0);
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(a.e[j], b.e[j] - c.e, a.du[j] + b.du[j]);
    const int n = 200;
    double dx = (c.ss + c.ww) * 1.3 / n, la[n], ra[n], lb[n], rb[n];
    for (int j = 0; j < 2; ++j) {
      biasstate_t sa, sb;
      ASSERT_EQ(zarnbiasstate(c.uu, c.ww, c.ss, -c.e, FILEPI, a.e[j], &sa), 0);
      ASSERT_EQ(zarnbiasstate(c.uu + c.e, c.ww, c.ss, c.e, FILEPI, b.e[j], &sb), 0);
      zarnbiaswvfn(&sa, dx, n, la, ra);
      zarnbiaswvfn(&sb, dx, n, lb, rb);
      // Positive at the right well's outer edge each: the mirrored one may be reversed.
      int big =
          (int)(std::max_element(ra, ra + n, [](double x, double y) { return fabs(x) < fabs(y); }) -
                ra);
      double sg = ra[big] * lb[big] > 0 ? 1 : -1;
      for (int i = 0; i < n; ++i) {
        ASSERT_NEAR(la[i], sg * rb[i], 1e-9) << j << " " << i;
        ASSERT_NEAR(ra[i], sg * lb[i], 1e-9) << j << " " << i;
      }
    }
  }
}

// As eps goes to 0 the levels are today's even and odd ones of the symmetric search, found
// from the file's intervals, within both ranges.
TEST(BiasLevels, ZeroBiasMeetsTheEvenAndOddSearch) {
  const struct {
    double uu, ww, ss, el0, eu0, el1, eu1, tol;
  } cases[] = {{10, 1, 0.2, 1.5, 2.0, 2.0, 2.5, 1e-6},
               {17.8177, 1, 0.15, 1.8, 2.3, 2.3, 2.8, 1e-6},
               {17.5118, 1.128148, 0.435926, 1.8, 1.9335, 1.9335, 2.1, 1e-9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uu);
    wellpar = {};
    wellpar.el[0] = c.el0, wellpar.eu[0] = c.eu0, wellpar.el[1] = c.el1, wellpar.eu[1] = c.eu1;
    wellpar.pi = FILEPI, wellpar.tol = c.tol;
    kprlv = 0;
    double kk, alp, e[2];
    for (int j = 0; j < 2; ++j) {
      e[j] = zarnlevel(j, c.uu, c.ww, c.ss, &kk, &alp);
      ASSERT_NE(eigsol.find.kfound[j], 2);
    }
    for (double eps : {0.0, 1e-13, -1e-13}) {
      biaslev_t lv = levels(c.uu, c.ww, c.ss, eps, c.tol);
      for (int j = 0; j < 2; ++j) EXPECT_NEAR(lv.e[j], e[j], lv.du[j] + c.tol) << eps << " " << j;
    }
  }
}

// What is refused, and why: a bias at or beyond the walls, a shape that is no well, a well too
// shallow for two levels.
TEST(BiasLevels, Refusals) {
  const struct {
    double uu, ww, ss, eps;
    int kref;
  } cases[] = {{10, 1, 0.2, 10, 1},    {10, 1, 0.2, -10, 1},     {10, 1, 0.2, NAN, 1},
               {10, 1, 0.2, 1e300, 1}, {0, 1, 0.2, 0, 3},        {10, 0, 0.2, 0, 3},
               {10, 1, -0.1, 0, 3},    {INFINITY, 1, 0.2, 0, 3}, {10, NAN, 0.2, 0, 3},
               {0.5, 1, 0.2, 0, 2},    {10, 0.5, 0.2, 9.9, 2},   {10, 0.5, 0.2, -9.9, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.uu << " " << c.ww << " " << c.ss << " " << c.eps);
    biaslev_t lv;
    EXPECT_EQ(zarnbiaslevels(c.uu, c.ww, c.ss, c.eps, FILEPI, 1e-6, &lv), c.kref);
    EXPECT_EQ(lv.kref, c.kref);
    if (c.kref) {
      EXPECT_TRUE(std::isnan(lv.e[0]) && std::isnan(lv.e[1]));
    }
    // The reference agrees on whether two levels lie below uu.
    if (c.kref == 0 || c.kref == 2) {
      EXPECT_EQ(biaslevels(c.uu, c.ww, c.ss, c.eps, FILEPI).size() < 2, c.kref == 2);
    }
  }
}

// Where the second level leaves the top of the walls as they come down, the last height that
// keeps it has it within the doubles' reach of uu, and the first that refuses it says it may
// lie just below.
TEST(BiasLevels, SecondLevelAtTheTop) {
  double lo = 0.5, hi = 2.0; // refused at lo, found at hi
  biaslev_t lv;
  ASSERT_EQ(zarnbiaslevels(lo, 1, 0.2, 0.1, FILEPI, 0, &lv), 2);
  ASSERT_EQ(zarnbiaslevels(hi, 1, 0.2, 0.1, FILEPI, 0, &lv), 0);
  for (;;) {
    double m = 0.5 * (lo + hi);
    if (m == lo || m == hi) break;
    (zarnbiaslevels(m, 1, 0.2, 0.1, FILEPI, 0, &lv) ? lo : hi) = m;
  }
  zarnbiaslevels(hi, 1, 0.2, 0.1, FILEPI, 0, &lv);
  EXPECT_NEAR(lv.e[1], hi, lv.du[1] + 1e-6 * hi);
  zarnbiaslevels(lo, 1, 0.2, 0.1, FILEPI, 0, &lv);
  EXPECT_EQ(lv.kedge, 1);
  // A billionth below it the doubles tell, and nothing is said.
  for (double f : {1 - 1e-9, 0.9}) {
    zarnbiaslevels(f * lo, 1, 0.2, 0.1, FILEPI, 0, &lv);
    EXPECT_EQ(lv.kref, 2);
    EXPECT_EQ(lv.kedge, 0) << f;
  }
}

// The samples of both states: the reference's solution up to one factor on each side of the
// barrier and in it, the larger well's sinusoid of amplitude 1, positive at the right well's
// outer edge, and the two halves unlike where eps is not 0.
TEST(BiasStates, SamplesAgainstTheReference) {
  const struct {
    double uu, ww, ss, eps;
  } cases[] = {{10, 1, 0.2, 0.2}, {10, 1, 0.2, 3.0},        {10, 1, 0.2, -3.0},
               {10, 1, 0.0, 0.5}, {17.8177, 1, 0.15, 0.04}, {20, 1, 1.0, 0.01}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ss << " " << c.eps);
    biaslev_t lv = levels(c.uu, c.ww, c.ss, c.eps, 0);
    std::vector<ld> ref = biaslevels(c.uu, c.ww, c.ss, c.eps, FILEPI);
    ASSERT_EQ(ref.size(), 2u);
    const int n = 400;
    double xe = c.ss + c.ww, dx = 1.5 * xe / n, l[n], r[n];
    for (int j = 0; j < 2; ++j) {
      biasstate_t st;
      ASSERT_EQ(zarnbiasstate(c.uu, c.ww, c.ss, c.eps, FILEPI, lv.e[j], &st), 0);
      zarnbiaswvfn(&st, dx, n, l, r);
      ASSERT_EQ(l[0], r[0]);
      // The reference's solution is the state times one factor, found at the larger sample.
      std::vector<double> x, v;
      for (int i = n - 1; i > 0; --i) x.push_back(-i * dx), v.push_back(l[i]);
      for (int i = 0; i < n; ++i) x.push_back(i * dx), v.push_back(r[i]);
      size_t big = 0;
      for (size_t i = 0; i < v.size(); ++i)
        if (fabs(v[i]) > fabs(v[big])) big = i;
      ld f = v[big] / refpsi(c.uu, c.ww, c.ss, c.eps, FILEPI, ref[j], x[big]);
      for (size_t i = 0; i < v.size(); ++i)
        ASSERT_NEAR(v[i], f * refpsi(c.uu, c.ww, c.ss, c.eps, FILEPI, ref[j], x[i]), 1e-7) << i;
      // Positive just inside the right well's outer edge.
      EXPECT_GT(r[(int)(xe / dx)], 0);
      // The sinusoids' amplitudes, from three samples inside each well that oscillates.
      double amp[2] = {0, 0};
      for (int side = 0; side < 2; ++side) {
        const double* p = side ? r : l;
        double q = (FILEPI / 2) * (FILEPI / 2) * (lv.e[j] - (side ? c.eps : 0));
        if (q <= 0) continue;
        double s = sin(sqrt(q) * dx);
        int i = (int)((c.ss + 0.5 * c.ww) / dx);
        amp[side] = sqrt((p[i] * p[i] - p[i - 1] * p[i + 1])) / s;
      }
      EXPECT_NEAR(std::max(amp[0], amp[1]), 1.0, 1e-9) << j;
    }
  }
}

// Behind a barrier so thick that its splitting is near the doubles' spacing, a bias far above
// the splitting leaves each state in its own well: the share in the other one stays below the
// two-level picture's (delta0 / epseff)^2 / 4, here far below 1e-12, as does what the doubles'
// rounding of the matching leaves there.
TEST(BiasStates, LocalisedBehindAThickBarrier) {
  ld d0 = level(1, 0, 20, 1, 2.5, FILEPI) - level(0, 0, 20, 1, 2.5, FILEPI);
  ASSERT_LT(d0, 1e-13);
  for (double eps : {0.01, -0.01}) {
    SCOPED_TRACE(eps);
    biaslev_t lv = levels(20, 1, 2.5, eps, 0);
    const int n = 2000;
    double dx = 4.0 / n, l[n], r[n];
    for (int j = 0; j < 2; ++j) {
      biasstate_t st;
      ASSERT_EQ(zarnbiasstate(20, 1, 2.5, eps, FILEPI, lv.e[j], &st), 0);
      zarnbiaswvfn(&st, dx, n, l, r);
      double sl = 0, sr = 0;
      for (int i = 1; i < n; ++i) sl += l[i] * l[i], sr += r[i] * r[i];
      // The lower level lies in the lower well: the left one for eps > 0.
      double other = (j == 0) == (eps > 0) ? sr / (sl + sr) : sl / (sl + sr);
      EXPECT_LT(other, 1e-12) << j;
    }
  }
}

} // namespace
