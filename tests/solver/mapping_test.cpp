// SPDX-License-Identifier: GPL-3.0-or-later
// The mapping between the model and the picture: the handles' clamps and the ends of their ranges
// go to the shape and back to the same pixel, for several layouts.
#include <cmath>

#include "solver_fixture.h"
#include "zarnmap.h"

namespace {

// One layout with the well width and the pixels its handles' ranges end at, worked out by hand.
struct layout {
  double xsc, yscp;
  int32_t ix0p, iy0e, dxp, nxp;
  double ww;
  int32_t xl, xr;   // the width handle's left and right clamp
  int32_t ytop, yb; // the height handle's top (HMAXH) and bottom (HMINH) clamp
};

const layout layouts[] = {
    // The default file: the left clamp 2 px right of the well at s = 0, the right one 40 px left
    // of the grid's end.
    {150.0, 6.0, 400, 110, 2, 180, 1.0, 552, 720, 30, 90},
    // Scales that are not whole numbers: the left clamp truncated from 391.11.
    {97.3, 4.5, 321, 200, 3, 120, 0.7, 391, 641, 120, 180},
    // A grid too short for the well: both clamps at the right end, the range one point.
    {150.0, 6.0, 400, 110, 2, 30, 1.0, 420, 420, 30, 90},
    // More grid points than the arrays hold: the range ends at the last one held.
    {150.0, 6.0, 400, 110, 2, 700, 1.0, 552, 1360, 30, 90},
};

// The pointer column of the width handle for the half-width ss, as the arrow keys take it.
int32_t wcol(double ww, double ss) {
  return itrunc(std::round(zarnwhx(ww, ss)));
}

TEST_F(SolverTest, HandleRangesGoToTheShapeAndBack) {
  for (const layout& c : layouts) {
    SCOPED_TRACE(c.nxp);
    plotpar.xsc = c.xsc, plotpar.yscp = c.yscp, plotpar.ix0p = c.ix0p, plotpar.iy0e = c.iy0e;
    plotpar.dxp = c.dxp, plotpar.nxp = c.nxp;

    // The width handle: pointers beyond either end are held at the clamps, which stay put.
    int32_t xl = zarnwclamp(c.ix0p - 1000, c.ww), xr = zarnwclamp(c.ix0p + 100000, c.ww);
    EXPECT_EQ(xl, c.xl);
    EXPECT_EQ(xr, c.xr);
    EXPECT_EQ(zarnwclamp(xl, c.ww), xl);
    EXPECT_EQ(zarnwclamp(xr, c.ww), xr);
    if (xr > xl) {
      EXPECT_EQ(zarnwclamp(xl + 1, c.ww), xl + 1);
    }
    int32_t e0 = 0, e1 = 0;
    zarnwends(c.ww, &e0, &e1);
    EXPECT_EQ(e0, xl);
    EXPECT_EQ(e1, xr);
    // The clamps' half-widths are the range's ends, and map back to the clamps.
    double s0 = NAN, s1 = NAN;
    zarnwrange(c.ww, &s0, &s1);
    EXPECT_EQ(s0, zarnpixx(xl) - c.ww);
    EXPECT_EQ(s1, zarnpixx(xr) - c.ww);
    EXPECT_EQ(wcol(c.ww, s0), xl);
    EXPECT_EQ(wcol(c.ww, s1), xr);

    // The height handle: the same at its two clamps.
    int32_t yt = zarnhclamp(INT32_MIN), yb = zarnhclamp(INT32_MAX);
    EXPECT_EQ(yt, c.ytop);
    EXPECT_EQ(yb, c.yb);
    EXPECT_EQ(zarnhclamp(yt + 1), yt + 1);
    for (int32_t y : {yt, yb}) {
      double uu = zarnpixe(y);
      EXPECT_EQ(itrunc(std::round(zarnhhy(uu))), y) << y;
      EXPECT_EQ(itrunc(std::round(zarnepix(uu))), y) << y;
    }
    EXPECT_NEAR(zarnpixe(yt), HMAXH / c.yscp, 1e-12);
    EXPECT_NEAR(zarnpixe(yb), HMINH / c.yscp, 1e-12);

    // The grid's ends: the sample's x lands on its column, and the handles stand by the end.
    int32_t h = ngrid() - 1;
    for (int32_t i : {-h, 0, h}) {
      EXPECT_EQ(itrunc(std::round(zarnxpix(zarngridx(i)))), zarngpix(i)) << i;
      EXPECT_NEAR(zarnpixx(zarngpix(i)), zarngridx(i), 1e-12) << i;
    }
    EXPECT_EQ(zarnhhx(), zarngpix(ngrid()) - HOFFH);
    if (xr > xl) {
      EXPECT_EQ(xr, zarngpix(ngrid()) - HENDW);
    }
  }
}

} // namespace
