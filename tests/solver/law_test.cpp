// SPDX-License-Identifier: GPL-3.0-or-later
// law_test.cpp: the splitting's law for a thick barrier against the exact splitting, both found
// here on their own in long double, and the splitting chart's points kept while only s changes.
#include "law.h"
#include "solver_fixture.h"

#include <cmath>
#include <cstring>

namespace {

const ld PI = 3.14159265358979323846264338L;

class Law : public SolverTest {
protected:
  void SetUp() override {
    SolverTest::SetUp();
    sample_records();
    wellpar.pi = (double)PI;
  }
};

// At U = 10, w = 1 the single well's level and decay constant, and the law's relative distance
// from the exact splitting at five barrier half-widths, to the two digits they are known to.
TEST_F(Law, AgainstTheExactSplittingAtFiveWidths) {
  double e0, kap0;
  zarnlaw(10.0, 1.0, 0.0, &e0, &kap0);
  EXPECT_NEAR(e0, 1.99113847, 5e-9);
  EXPECT_NEAR(kap0, 4.44534293, 5e-9);
  EXPECT_NEAR(e0, (double)well0(10, 1, PI), 1e-13);
  const struct {
    double ss, rel;
  } cases[] = {{0.1, 1.9e-3}, {0.25, 6.9e-4}, {0.5, 1.3e-5}, {0.75, 1.2e-7}, {1.0, 1.3e-10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ss);
    ld exact = level(1, 0, 10, 1, c.ss, PI) - level(0, 0, 10, 1, c.ss, PI);
    double law = zarnlaw(10.0, 1.0, c.ss, nullptr, nullptr);
    EXPECT_NEAR(law, (double)lawld(10, 1, c.ss, PI), 1e-13 * law);
    // Rounded to two digits, the relative distance is the figure: within half its last digit.
    double rel = (double)fabsl(law / exact - 1), half = 0.05 * pow(10.0, floor(log10(c.rel)));
    EXPECT_NEAR(rel, c.rel, half);
  }
}

// The single well's level over shallow and deep wells, narrow and wide: a root of its condition,
// as found here; no law for a height or width that is not above 0.
TEST_F(Law, SingleWellLevelOverShapes) {
  const struct {
    double uu, ww;
  } cases[] = {{10, 1}, {1, 1}, {0.2, 3}, {100, 0.5}, {5000, 2}, {3, 0.05}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.uu << " " << c.ww);
    double e0, kap0;
    double law = zarnlaw(c.uu, c.ww, 0.3, &e0, &kap0);
    ld want = well0(c.uu, c.ww, PI);
    EXPECT_NEAR(e0, (double)want, 1e-12 * c.uu);
    EXPECT_GT(e0, 0);
    EXPECT_LT(e0, c.uu);
    EXPECT_NEAR(kap0, (double)(PI / 2 * sqrtl(c.uu - want)), 1e-9 * kap0);
    EXPECT_NEAR(law, (double)lawld(c.uu, c.ww, 0.3, PI), 1e-11 * law);
  }
  for (double v : {0.0, -1.0, (double)NAN}) {
    double e0 = 1, kap0 = 1;
    EXPECT_TRUE(std::isnan(zarnlaw(v, 1.0, 0.2, &e0, &kap0))) << v;
    EXPECT_TRUE(std::isnan(e0) && std::isnan(kap0));
    EXPECT_TRUE(std::isnan(zarnlaw(10.0, v, 0.2, nullptr, nullptr))) << v;
  }
}

// The chart's points: evenly from s0 to s1 with the splitting and the law at each; kept while
// the same shape and search numbers are asked for again, made again when U, w, the range or the
// tolerance change; the records of the solve untouched.
TEST_F(Law, PointsKeptUntilUOrWChange) {
  eigsol.split = {};
  eigsol.E1 = 1.25, eigsol.find.kfound[0] = 7;
  zarnsplitpts(10.0, 1.0, 0.1, 0.85);
  EXPECT_EQ(eigsol.E1, 1.25);
  EXPECT_EQ(eigsol.find.kfound[0], 7);
  double ss[NSPLIT], de[NSPLIT], du[NSPLIT];
  for (int i = 0; i < NSPLIT; ++i) ss[i] = 0.1 + 0.05 * i;
  for (int i = 0; i < NSPLIT; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(eigsol.split.ss[i], ss[i], 1e-15);
    ld exact = level(1, 0, 10, 1, ss[i], PI) - level(0, 0, 10, 1, ss[i], PI);
    EXPECT_NEAR(eigsol.split.de[i], (double)exact, 4 * wellpar.tol);
    EXPECT_NEAR(eigsol.split.law[i], (double)lawld(10, 1, ss[i], PI), 1e-13 * eigsol.split.law[i]);
  }
  zarnsplit(10.0, 1.0, eigsol.split.ss, NSPLIT, de, du);
  EXPECT_EQ(memcmp(de, eigsol.split.de, sizeof de), 0);
  EXPECT_EQ(memcmp(du, eigsol.split.du, sizeof du), 0);
  // A mark left in the points shows whether they were made again.
  const struct {
    double uu, ww, s0, s1, tol;
    bool again;
  } steps[] = {{10, 1, 0.1, 0.85, 1e-6, false},    {10, 1.01, 0.1, 0.85, 1e-6, true},
               {10, 1.01, 0.1, 0.85, 1e-6, false}, {11, 1.01, 0.1, 0.85, 1e-6, true},
               {11, 1.01, 0.1, 0.9, 1e-6, true},   {11, 1.01, 0.1, 0.9, 1e-7, true}};
  for (const auto& st : steps) {
    SCOPED_TRACE(testing::Message() << st.uu << " " << st.ww << " " << st.s1 << " " << st.tol);
    eigsol.split.de[3] = -42;
    wellpar.tol = st.tol;
    zarnsplitpts(st.uu, st.ww, st.s0, st.s1);
    EXPECT_EQ(eigsol.split.de[3] == -42, !st.again);
  }
  // No range: no points, but the law's numbers for the shape.
  zarnsplitpts(10.0, 1.0, 0.5, 0.5);
  for (int i = 0; i < NSPLIT; ++i)
    EXPECT_TRUE(std::isnan(eigsol.split.ss[i]) && std::isnan(eigsol.split.de[i]) &&
                std::isnan(eigsol.split.law[i]));
  EXPECT_NEAR(eigsol.split.e0, 1.99113847, 5e-9);
  EXPECT_NEAR(eigsol.split.law0, (double)lawld(10, 1, 0, PI), 1e-13);
}

} // namespace
