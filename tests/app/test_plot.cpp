// SPDX-License-Identifier: GPL-3.0-or-later
// What the stationary plot, the density frame and the Re/Im panel draw, and in which order,
// through the recording window system.
#include <cmath>
#include <cstring>

#include "plotfix.h"

namespace {

TEST_F(Plot, StationaryPlotOfTheDefaultFile) {
  zarneps(wellpar.uu0, wellpar.ww0, wellpar.ss0);
  EXPECT_EQ(dragstate.box1.left, 575);
  EXPECT_EQ(dragstate.box1.top, 75);
  EXPECT_EQ(dragstate.box1.right, 585);
  EXPECT_EQ(dragstate.box1.bottom, 85);
  EXPECT_EQ(dragstate.box2.left, 735);
  EXPECT_EQ(dragstate.box2.top, 45);
  EXPECT_EQ(dragstate.box2.right, 745);
  EXPECT_EQ(dragstate.box2.bottom, 55);

  size_t k = 0;
  expect(k, "PatBlt", {0, 0, 800, 600, 0x42});
  expect(k, "Pen", {white});
  expect(k, "Rect", {575, 75, 585, 85});
  expect(k, "Rect", {735, 45, 745, 55});
  expect(k, "Pen", {grey});
  for (long long y : {250, 580, 110}) {
    expect(k, "Move", {42, y});
    expect(k, "Line", {758, y});
  }
  expect(k, "Pen", {white});
  expect(k, "Move", {42, 50});
  const long long outline[9][2] = {{220, 50},  {220, 110}, {370, 110}, {370, 50}, {430, 50},
                                   {430, 110}, {580, 110}, {580, 50},  {758, 50}};
  for (const auto& p : outline) expect(k, "Line", {p[0], p[1]});
  expect(k, "Pen", {red});
  expect(k, "Move", {42, 99});
  expect(k, "Line", {758, 99});

  // The curves: array, axis, left-half sign, and the centre sample of the sample table.
  struct {
    const char* name;
    long long y0, s, centre;
  } curves[4] = {
      {"psi1", 250, 1, 23}, {"psi1^2", 580, 1, 8}, {"psi2", 250, -1, 0}, {"psi2^2", 580, 1, 0}};
  std::vector<std::pair<long long, long long>> pts[4];
  pts[0] = curve(k, 180);
  pts[1] = curve(k, 180);
  expect(k, "Pen", {cyan});
  expect(k, "Move", {42, 97});
  expect(k, "Line", {758, 97});

  struct {
    const char* font;
    COLORREF color;
    const char* text;
    long long x, y;
  } labels[17] = {{"Arial", white, "U", 8, 38},       {"Arial", cyan, "E", 8, 62},
                  {"Arial", cyan, "2", 24, 70},       {"Arial", cyan, "2", 24, 210},
                  {"Arial", cyan, "(     )", 8, 516}, {"Arial", cyan, "2", 32, 524},
                  {"Arial", cyan, "2", 56, 508},      {"Arial", red, "E", 8, 86},
                  {"Arial", red, "1", 24, 94},        {"Arial", red, "1", 24, 234},
                  {"Arial", red, "(     )", 8, 548},  {"Arial", red, "1", 32, 556},
                  {"Arial", red, "2", 56, 540},       {"Symbol", cyan, "Y", 8, 202},
                  {"Symbol", cyan, "Y", 16, 516},     {"Symbol", red, "Y", 8, 226},
                  {"Symbol", red, "Y", 16, 548}};
  std::string font;
  long long color = -1;
  for (const auto& l : labels) {
    // Font and colour are selected only where they change.
    while (rlog[k].op == "Font" || rlog[k].op == "Color") {
      if (rlog[k].op == "Font")
        font = rlog[k].text;
      else
        color = rlog[k].a[0];
      ++k;
    }
    EXPECT_EQ(font, l.font) << l.text << " at " << l.x << "," << l.y;
    EXPECT_EQ(color, (long long)l.color) << l.text << " at " << l.x << "," << l.y;
    expect(k, "Text", {l.x, l.y});
    EXPECT_EQ(rlog[k - 1].text, l.text);
  }
  pts[2] = curve(k, 180);
  pts[3] = curve(k, 180);
  // The splitting chart right of the plot follows the last curve.
  ASSERT_LT(k, rlog.size());
  expect(k, "PatBlt", {800, 40, 207, 360, 0x42});

  for (int c = 0; c < 4; ++c) {
    const auto& p = pts[c];
    SCOPED_TRACE(curves[c].name);
    EXPECT_EQ(p.front().first, 42);
    EXPECT_EQ(p.back().first, 758);
    EXPECT_EQ(p[179], std::make_pair(400LL, curves[c].y0 - curves[c].centre));
    for (int i = 1; i < 180; ++i) {
      const auto& left = p[179 - i];
      const auto& right = p[179 + i];
      EXPECT_EQ(left.first + right.first, 800) << i;
      if (curves[c].s > 0)
        EXPECT_EQ(left.second, right.second) << i;
      else
        EXPECT_EQ(left.second + right.second, 2 * curves[c].y0) << i; // point symmetry
    }
  }
  // One sample inside the well, from the sample table: psi1pix[45] = 59, psi2pix[45] = 57.
  EXPECT_EQ(pts[0][179 + 45], std::make_pair(490LL, 250LL - 59));
  EXPECT_EQ(pts[2][179 - 45], std::make_pair(310LL, 250LL + 57));
}

TEST_F(Plot, OneGridPointShrinksAxesAndCurvesToTheCentreColumn) {
  plotpar.nxp = 1;
  zarneps(wellpar.uu0, wellpar.ww0, wellpar.ss0);
  int moves = 0;
  for (const auto& c : rlog) {
    if (c.op == "PatBlt" && c.a[0] >= zarnarea[APLOT].right) break; // the charts beside the plot
    if (c.op == "Move" || c.op == "Line") {
      EXPECT_TRUE(c.a[0] == 400 || (c.a[0] >= 220 && c.a[0] <= 580)) << c.op << " " << c.a[0];
      moves += c.op == "Move";
    }
  }
  // Axes, outline, levels, and four curves that each move to the centre sample and draw to it.
  EXPECT_EQ(moves, 3 + 1 + 2 + 4);
  EXPECT_EQ(plotcount("Line"), 3 + 9 + 2 + 4);
}

TEST_F(Plot, EmptyOrOversizedGridStaysInsideTheArrays) {
  for (int nxp : {0, -5, 100000}) {
    SCOPED_TRACE(nxp);
    plotpar.nxp = nxp;
    rlog.clear();
    zarneps(wellpar.uu0, wellpar.ww0, wellpar.ss0);
    int points = plotcount("Move") + plotcount("Line");
    int n = nxp <= 0 ? 0 : 500;
    EXPECT_EQ(points, 3 * 2 + 10 + 2 * 2 + (n ? 4 * (2 * n - 1) : 0));
  }
}

// The right-half and left-half y pixels of the density frame drawn for the current istp.
static void frame(std::vector<long long>* left, std::vector<long long>* right, int n) {
  rlog.clear();
  zarnpsq(tdstate.istp);
  size_t k = 0;
  while (k < rlog.size() && !(rlog[k].op == "Pen" && rlog[k].a[0] == (long long)white && k > 0 &&
                              rlog[k - 1].op == "Line"))
    ++k;
  ++k; // the density polyline follows pen 0, after the axis
  left->assign(n, 0);
  right->assign(n, 0);
  for (int j = 0; j < 2 * n - 1; ++j) {
    long long y = rlog[k + j].a[1];
    if (j < n - 1)
      (*left)[n - 1 - j] = y;
    else
      (*right)[j - (n - 1)] = y;
  }
  (*left)[0] = -1; // the centre is drawn once, with the right-half formula
}

TEST_F(Plot, DensityFrameHalvesExchangeAtPhasePi) {
  zarneps(wellpar.uu0, wellpar.ww0, wellpar.ss0);
  eigsol.E1 = 0.5;
  eigsol.E2 = 1.5;
  wellpar.dph = wellpar.pi;
  std::vector<long long> l0, r0, lpi, rpi;
  tdstate.istp = 0;
  frame(&l0, &r0, 180);
  tdstate.istp = 1; // phi = -pi
  frame(&lpi, &rpi, 180);
  for (int i = 1; i < 180; ++i) {
    EXPECT_EQ(l0[i], rpi[i]) << i;
    EXPECT_EQ(r0[i], lpi[i]) << i;
  }
  // At phi = 0 the right half shows (psi1 + psi2)^2 about iy0psq with scale yscp2.
  double a = eigsol.psi1[45], b = eigsol.psi2[45];
  EXPECT_EQ(r0[45], (long long)(580 - (a + b) * (a + b) * 45.0));
  EXPECT_EQ(l0[45], (long long)(580 - (a - b) * (a - b) * 45.0));

  size_t k = 0;
  rlog.clear();
  zarnpsq(tdstate.istp);
  expect(k, "PatBlt", {0, 400, 800, 215, 0x42});
  expect(k, "Pen", {white});
  expect(k, "Color", {white});
  for (long long x : {7, 30}) expect(k, "Fill", {x, 556, x + 2, 576, white});
}

TEST_F(Plot, DensityFrameOfOneGridPoint) {
  zarneps(wellpar.uu0, wellpar.ww0, wellpar.ss0);
  plotpar.nxp = 1;
  rlog.clear();
  zarnpsq(tdstate.istp);
  ASSERT_GE(rlog.size(), 2u);
  const rcall& m = rlog[rlog.size() - 2];
  const rcall& l = rlog.back();
  EXPECT_EQ(m.op, "Move");
  EXPECT_EQ(l.op, "Line");
  EXPECT_EQ(m.a[0], 400);
  EXPECT_EQ(l.a[0], 400);
  double a = eigsol.psi1[0], b = eigsol.psi2[0], c = 1.0; // istp 0: phase 0
  EXPECT_EQ(l.a[1], (long long)(580 - (a * a + b * b + 2 * a * b * c) * 45.0));
}

TEST_F(Plot, PanelFirstValues) {
  zarneps(wellpar.uu0, wellpar.ww0, wellpar.ss0);
  tdstate.istp = 7;
  rlog.clear();
  zarnpri(tdstate.istp);
  size_t k = 0;
  expect(k, "PatBlt", {0, 136, 800, 240, 0x42});
  expect(k, "Pen", {grey});
  expect(k, "Move", {42, 250});
  expect(k, "Line", {758, 250});
  while (k < rlog.size() && rlog[k].op != "Move") ++k;
  ASSERT_LT(k + 359, rlog.size());
  double p1 = 7 * eigsol.E1 * wellpar.dph, p2 = 7 * eigsol.E2 * wellpar.dph;
  for (int j : {0, 100, 179, 250, 358}) {
    int kk = j < 179 ? 179 - j : j - 179, s = j < 179 ? -1 : 1;
    double a = eigsol.psi1[kk], b = eigsol.psi2[kk];
    EXPECT_EQ(rlog[k + j].a[0], 42 + 2 * j);
    EXPECT_EQ(rlog[k + j].a[1], (long long)(250 - (a * cos(p1) + s * b * cos(p2)) * 60.0)) << j;
    EXPECT_EQ(rlog[k + 359 + 1 + j].a[1], (long long)(250 + (a * sin(p1) + s * b * sin(p2)) * 60.0))
        << j;
  }
}

// The delay of a step by the clock: ndel (ndel - 1) / 2 times 10 microseconds, rounded up to
// the millisecond of the wait, in one wait when no input comes.
TEST_F(Plot, DelayWaitsByTheClockWithTheSquareOfNdel) {
  const struct {
    int32_t ndel;
    long long us;
  } cases[] = {{-3, 0}, {0, 0}, {1, 0}, {2, 10}, {10, 450}, {100, 49500}, {1000, 4995000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ndel);
    rreset();
    EXPECT_EQ(zarndel(c.ndel), 0);
    EXPECT_GE(rclock, c.us);
    EXPECT_LT(rclock, c.us + 1000);
    EXPECT_EQ(rcount("Wait"), c.us > 0 ? 1 : 0);
  }
}

// Input during a long delay is polled when it comes: a press ends the delay and the run then,
// anything else lets the delay go on to its end.
TEST_F(Plot, InputDuringTheDelayIsPolledAtOnce) {
  for (SHORT button : {(SHORT)0x8001, (SHORT)0x0001, (SHORT)0x8000, (SHORT)0}) {
    SCOPED_TRACE(button);
    rreset();
    rwake = 1000000;
    rbutton = button;
    bool press = button & 1;
    EXPECT_EQ(zarndel(1000), press ? 1 : 0);
    EXPECT_EQ(rclock, press ? 1000000 : 4995000);
    EXPECT_EQ(rcount("Wait"), press ? 1 : 2);
  }
}

TEST_F(Plot, ShutdownRunsOnceForQuitAndForTheCloseBox) {
  for (UINT m : {(UINT)WM_COMMAND, (UINT)WM_CLOSE}) {
    SCOPED_TRACE(m);
    rreset();
    rqueue = {{nullptr, WM_COMMAND, IDM_GET, 0, 0, {0, 0}},
              {nullptr, m, m == WM_COMMAND ? 16u : 0u, 0, 0, {0, 0}}};
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT), 0);
    EXPECT_EQ(rcount("ReleaseDC"), 1);
    EXPECT_EQ(rcount("PostQuitMessage"), 1);
    EXPECT_EQ(rcount("DeleteObject"), 10); // seven pens, the two plot fonts, the readout font
    EXPECT_EQ(rcount("DestroyWindow"), m == WM_CLOSE ? 1 : 0);
  }
}

} // namespace

namespace {

TEST_F(Plot, PanelStaysInsideTheBandItErases) {
  plotpar.ysce = 1000; // amplitudes far beyond the band
  zarneps(wellpar.uu0, wellpar.ww0, wellpar.ss0);
  tdstate.istp = 3;
  rlog.clear();
  zarnpri(tdstate.istp);
  int points = 0;
  for (const auto& c : rlog)
    if ((c.op == "Move" || c.op == "Line") && c.a[1] != 250) {
      ++points;
      EXPECT_GE(c.a[1], 136);
      EXPECT_LE(c.a[1], 375);
    }
  EXPECT_GT(points, 500);
}

} // namespace
