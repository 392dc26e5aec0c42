// SPDX-License-Identifier: GPL-3.0-or-later
// wavefn_test.cpp: the samples of both states and the pixel images the plot makes of them: the
// sample file's table, the region of a boundary point, the grid limits and the conversions to
// pixels.
#include "solver_fixture.h"
#include "zarnmap.h"

#include <cmath>
#include <limits>

namespace {

const double qnan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// One grid point of the sample file's solve: x, the two samples and their images.
struct Row {
  int i;
  const char* x;
  const char* psi1;
  int pix1, sq1;
  const char* psi2;
  int pix2, sq2;
};

const Row rows[] = {
    {0, "0.000000", "0.384310", 23, 8, "0.000000", 0, 0},
    {15, "0.200000", "0.550191", 33, 18, "0.347020", 20, 7},
    {45, "0.600000", "0.990099", 59, 58, "0.956942", 57, 54},
    {90, "1.200000", "0.426471", 25, 10, "0.463980", 27, 12},
    {179, "2.386667", "0.002063", 0, 0, "0.002505", 0, 0},
};

TEST_F(SolverTest, SampleFileTable) {
  sample_records();
  trace_on();
  zarnsolve(10.0, 1.0, 0.2);
  EXPECT_EQ(lines_with("RNEPS start wvfn:ie,kk,alp="),
            (std::vector<std::string>{"RNEPS start wvfn:ie,kk,alp= 0 2.118412 4.492921",
                                      "RNEPS start wvfn:ie,kk,alp= 1 2.304718 4.400260"}));
  EXPECT_EQ(lines_with("RNEPS arg1,arg2,aa,bb,dd="),
            (std::vector<std::string>{
                "RNEPS arg1,arg2,aa,bb,dd= 0.715608 1.517726 0.550191 0.835039 0.426471",
                "RNEPS arg1,arg2,aa,bb,dd= 0.706445 0.370014 0.347020 0.937858 0.463980"}));
  std::vector<std::string> s1 = lines_with("ZARNEPS ie,i,xx,psi1= ");
  std::vector<std::string> s2 = lines_with("ZARNEPS ie,i,xx,psi2= ");
  ASSERT_EQ(s1.size(), 180u);
  ASSERT_EQ(s2.size(), 180u);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.i);
    EXPECT_EQ(fmt("%f", eigsol.psi1[r.i]), r.psi1);
    EXPECT_EQ(zarnaimg(eigsol.psi1[r.i]), r.pix1);
    EXPECT_EQ(zarnaimg(eigsol.psi1[r.i] * eigsol.psi1[r.i]), r.sq1);
    EXPECT_EQ(fmt("%f", eigsol.psi2[r.i]), r.psi2);
    EXPECT_EQ(zarnaimg(eigsol.psi2[r.i]), r.pix2);
    EXPECT_EQ(zarnaimg(eigsol.psi2[r.i] * eigsol.psi2[r.i]), r.sq2);
    EXPECT_EQ(s1[r.i], fmt("ZARNEPS ie,i,xx,psi1= 0 %d %s %s", r.i, r.x, r.psi1));
    EXPECT_EQ(s2[r.i], fmt("ZARNEPS ie,i,xx,psi2= 1 %d %s %s", r.i, r.x, r.psi2));
  }
  // Entries from nxp on are untouched.
  for (int i = 180; i < NXMAX; i++) {
    ASSERT_EQ(eigsol.psi1[i], 0.0);
    ASSERT_EQ(eigsol.psi2[i], 0.0);
  }
  // The even state's search and samples come before the odd search.
  std::vector<std::string> t = trace();
  size_t last_even = 0, first_odd = t.size();
  for (size_t k = 0; k < t.size(); k++) {
    if (t[k].rfind("ZARNEPS ie,i,xx,psi1= 0 179 ", 0) == 0) last_even = k;
    if (t[k].rfind("ZARNEPS start iter:ie,elb,eub,etr,tol= 1 ", 0) == 0 && first_odd == t.size())
      first_odd = k;
  }
  EXPECT_EQ(first_odd, last_even + 1);
  EXPECT_EQ(t.back(), s2.back());
}

// A grid point at x = ss takes the barrier formula and one at x = ss + ww the well formula.
// NOTE: both formulas agree there for ordinary values; an infinite kk or alp makes the
// formula taken visible, since one of them turns NaN.
TEST_F(SolverTest, BoundaryPointsTakeTheirRegion) {
  plotpar.xsc = 8.0, plotpar.dxp = 1, plotpar.nxp = 10, plotpar.ysce = 60.0;
  // Even state with kk infinite: the barrier is finite, the well NaN (cos of inf times 0).
  zarnwvfn(0, inf, 2.0, 0.5, 0.25);
  EXPECT_EQ(eigsol.psi1[2], 1.0); // x = 0.25 = ss
  EXPECT_TRUE(std::isnan(eigsol.psi1[3]));
  // Odd state with alp infinite: barrier NaN (inf/inf, and inf*0 at 0), well finite, wall 0.
  zarnwvfn(1, 2.0, inf, 0.5, 0.25);
  EXPECT_TRUE(std::isnan(eigsol.psi2[0]));
  EXPECT_TRUE(std::isnan(eigsol.psi2[1]));
  EXPECT_TRUE(std::isnan(eigsol.psi2[2])); // x = ss
  for (int i = 3; i <= 6; i++) EXPECT_EQ(eigsol.psi2[i], std::sin(2.0 * (i / 8.0 - 0.25))) << i;
  EXPECT_EQ(eigsol.psi2[6], std::sin(1.0)); // x = 0.75 = ss + ww
  for (int i = 7; i < 10; i++) EXPECT_EQ(eigsol.psi2[i], 0.0) << i;
  // NaN samples have the pixel image 0.
  EXPECT_EQ(zarnaimg(eigsol.psi2[2]), 0);
  EXPECT_EQ(zarnaimg(eigsol.psi2[2] * eigsol.psi2[2]), 0);
  EXPECT_EQ(zarnaimg(eigsol.psi2[6]), 50); // 60 sin(1) = 50.49
}

// Fills the two sample arrays with a pattern no solve writes.
void guard(eigsol_t& e) {
  for (int i = 0; i < NXMAX; i++) e.psi1[i] = -7.5 - i, e.psi2[i] = -8.5 - i;
}

// Whether the two sample arrays of a and b agree from index from on.
bool same_from(const eigsol_t& a, const eigsol_t& b, int from) {
  for (int i = from; i < NXMAX; i++)
    if (a.psi1[i] != b.psi1[i] || a.psi2[i] != b.psi2[i]) return false;
  return true;
}

TEST_F(SolverTest, NoGridPointsLeaveArrays) {
  for (int32_t nxp : {0, -5, INT32_MIN}) {
    SCOPED_TRACE(nxp);
    sample_records();
    plotpar.nxp = nxp;
    guard(eigsol);
    eigsol_t before = eigsol;
    zarnsolve(10.0, 1.0, 0.2);
    EXPECT_TRUE(same_from(eigsol, before, 0));
    EXPECT_EQ(fmt("%f %f", eigsol.E1, eigsol.E2), "1.818784 2.152762");
  }
}

// nxp above 500 samples exactly the first 500 points and writes nothing beyond them.
TEST_F(SolverTest, GridLimitedTo500) {
  sample_records();
  plotpar.dxp = 1, plotpar.nxp = NXMAX;
  zarnsolve(10.0, 1.0, 0.2);
  eigsol_t want = eigsol;
  for (int32_t nxp : {501, 600, INT32_MAX}) {
    SCOPED_TRACE(nxp);
    plotpar.nxp = nxp;
    guard(eigsol);
    zarnsolve(10.0, 1.0, 0.2);
    EXPECT_TRUE(same_from(eigsol, want, 0));
  }
  // The even state alone leaves the odd arrays, which follow its own in memory.
  guard(eigsol);
  eigsol_t before = eigsol;
  zarnwvfn(0, 2.1, 4.5, 1.0, 0.2);
  for (int i = 0; i < NXMAX; i++) {
    ASSERT_NE(eigsol.psi1[i], before.psi1[i]) << i;
    ASSERT_EQ(eigsol.psi2[i], before.psi2[i]) << i;
  }
}

// A huge dxp makes i*dxp exceed the int range; the grid still runs outward.
TEST_F(SolverTest, GridProductDoesNotOverflow) {
  plotpar.xsc = 1.0e6, plotpar.dxp = INT32_MAX, plotpar.nxp = 3, plotpar.ysce = 60.0;
  trace_on();
  zarnwvfn(0, 2.1, 4.5, 1.0, 0.2);
  std::vector<std::string> s = lines_with("ZARNEPS ie,i,xx,psi1= ");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[2], "ZARNEPS ie,i,xx,psi1= 0 2 4294.967294 0.000000");
  EXPECT_EQ(eigsol.psi1[2], 0.0); // far into the wall
}

// With ss = 0 the odd sample at x = 0 is 0, where the barrier formula gives 0/0.
TEST_F(SolverTest, ZeroBarrierOddOrigin) {
  plotpar.xsc = 75.0, plotpar.dxp = 1, plotpar.nxp = 10, plotpar.ysce = 60.0;
  zarnwvfn(1, 2.0, 3.0, 1.0, 0.0);
  EXPECT_EQ(eigsol.psi2[0], 0.0);
  EXPECT_FALSE(std::signbit(eigsol.psi2[0]));
  EXPECT_EQ(zarnaimg(eigsol.psi2[0]), 0);
  EXPECT_EQ(zarnaimg(eigsol.psi2[0] * eigsol.psi2[0]), 0);
  EXPECT_EQ(eigsol.psi2[1], std::sin(2.0 / 75.0)); // aa = 0, bb = 1
  zarnwvfn(0, 2.0, 3.0, 1.0, 0.0);
  EXPECT_EQ(eigsol.psi1[0], 1.0);
}

// Pixel images truncate toward zero, clip to the int range, and give 0 for NaN.
TEST_F(SolverTest, PixelImagesTruncateAndClip) {
  plotpar.xsc = 75.0, plotpar.dxp = 2, plotpar.nxp = 180;
  struct {
    double ysce;
    int32_t pos, neg; // image of a positive and of a negative sample
  } cases[] = {{60.0, 0, 0}, {1.0e12, INT32_MAX, INT32_MIN}, {qnan, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ysce);
    plotpar.ysce = c.ysce;
    zarnwvfn(0, 4.0, 1.0, 1.0, 0.2); // not an eigenstate: the well swings negative
    int nneg = 0;
    for (int i = 0; i < 180; i++) {
      double v = eigsol.psi1[i], p = v * c.ysce;
      if (c.ysce == 60.0) {
        ASSERT_EQ(zarnaimg(v), (int32_t)std::trunc(p)) << i;
        ASSERT_EQ(zarnaimg(v * v), (int32_t)std::trunc(v * v * c.ysce)) << i;
        ASSERT_GE(zarnaimg(v * v), 0) << i;
        if (p < 0 && p != std::floor(p)) {
          nneg++;
          ASSERT_EQ(zarnaimg(v), (int32_t)std::floor(p) + 1) << i;
        }
      } else if (v > 0.01) {
        ASSERT_EQ(zarnaimg(v), c.pos) << i;
      } else if (v < -0.01) {
        ASSERT_EQ(zarnaimg(v), c.neg) << i;
      }
    }
    if (c.ysce == 60.0) {
      EXPECT_GT(nneg, 10);
    }
  }
}

} // namespace
