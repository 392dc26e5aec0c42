// The splitting's law on the splitting chart, through the recording window system: dashed over
// the exact points in its own colour with a legend, the lines under the chart against the
// levels and the law found here on their own in long double, and a chart that draws the points
// it is given.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "../solver/law.h"
#include "plotfix.h"

namespace {

// The decade labels of the splitting chart's calls: the decade of the bottom and the top
// label, and the rows of their ticks.
struct Decades {
  int d0 = 0, d1 = 0;
  long long y0 = 0, y1 = 0;
  double y(double de) const { return y0 - (log10(de) - d0) * (y0 - y1) / (d1 - d0); }
};
Decades decades(const std::vector<rcall>& calls) {
  Decades d;
  bool any = false;
  for (const rcall& c : calls) {
    if (c.op != "Text" || c.a[0] > 850) continue;
    const std::string& t = c.text;
    if (!(t == "1" || t == "10" || t.rfind("1e", 0) == 0)) continue;
    int dec = t == "1" ? 0 : t == "10" ? 1 : std::stoi(t.substr(2));
    if (!any || dec < d.d0) d.d0 = dec, d.y0 = c.a[1] + 8;
    if (!any || dec > d.d1) d.d1 = dec, d.y1 = c.a[1] + 8;
    any = true;
  }
  return d;
}

// The Move and Line calls after the first selection of the pen of colour c.
std::vector<rcall> strokes(const std::vector<rcall>& calls, COLORREF c) {
  std::vector<rcall> out;
  size_t k = 0;
  while (k < calls.size() && !(calls[k].op == "Pen" && calls[k].a[0] == (long long)c)) ++k;
  for (++k; k < calls.size() && (calls[k].op == "Move" || calls[k].op == "Line"); ++k)
    out.push_back(calls[k]);
  return out;
}

// The text of the splitting chart's calls on row y.
std::string rowtext(const std::vector<rcall>& calls, long long y) {
  for (const rcall& c : calls)
    if (c.op == "Text" && c.a[1] == y) return c.text;
  return "";
}

// Over the exact points of U = 10, w = 1 the law's dashes lie on its line, inside the box, with
// gaps between them; the legend names both; the lines under the chart give the law at s against
// the splitting, and the widening that halves it, as found here.
TEST_F(Plot, LawDashedOverTheExactPoints) {
  const double uu = 10.0, ww = 1.0, ss = 0.35, pi = wellpar.pi;
  wellpar.ww = ww;
  zarneps(uu, ww, ss);
  auto calls = areacalls(ASPLIT);
  Decades dec = decades(calls);
  ASSERT_GT(dec.d1, dec.d0);
  const double s0 = 152.0 / 150 - ww, s1 = 320.0 / 150 - ww;
  auto dash = strokes(calls, LAWCLR);
  ASSERT_GT(dash.size(), 20u);
  int gaps = 0;
  for (size_t i = 0; i < dash.size(); ++i) {
    const rcall& c = dash[i];
    EXPECT_EQ(c.op, i % 2 ? "Line" : "Move") << i;
    EXPECT_GE(c.a[0], 850);
    EXPECT_LE(c.a[0], 996);
    EXPECT_GE(c.a[1], 62);
    EXPECT_LE(c.a[1], 346);
    double s = s0 + (c.a[0] - 850) * (s1 - s0) / 146;
    EXPECT_NEAR(c.a[1], dec.y((double)lawld(uu, ww, s, pi)), 1.5) << i;
    if (i % 2 == 0 && i > 0)
      gaps += hypot(c.a[0] - dash[i - 1].a[0], c.a[1] - dash[i - 1].a[1]) >= 2;
  }
  EXPECT_EQ(gaps, (int)dash.size() / 2 - 1) << "a gap after every dash";
  // The legend in the box's upper right corner.
  long long colour = -1;
  bool exact = false, law = false;
  for (const rcall& c : calls) {
    if (c.op == "Color") colour = c.a[0];
    if (c.op != "Text" || c.a[0] < 900 || c.a[1] > 100) continue;
    exact |= c.text == "exact" && colour == (long long)clrref[0];
    law |= c.text == "law" && colour == (long long)LAWCLR;
  }
  EXPECT_TRUE(exact);
  EXPECT_TRUE(law);
  // "law X, dE Y%": X to four digits, Y to two, from the levels found here.
  std::string l1 = rowtext(calls, 364), l2 = rowtext(calls, 382);
  EXPECT_EQ(l1, readout.splitsay[0]);
  EXPECT_EQ(l2, readout.splitsay[1]);
  ASSERT_TRUE(l1.starts_with("law ")) << l1;
  size_t at = l1.find(", dE ");
  ASSERT_NE(at, std::string::npos) << l1;
  ld lw = lawld(uu, ww, ss, pi);
  ld de = level(1, 0, uu, ww, ss, pi) - level(0, 0, uu, ww, ss, pi);
  EXPECT_NEAR(atof(l1.c_str() + 4), (double)lw, 5e-4 * (double)lw) << l1;
  double pct = (double)(100 * (de - lw) / lw), got = atof(l1.c_str() + at + 5);
  EXPECT_NEAR(got, pct, 0.05 * pow(10.0, floor(log10(fabs(pct))))) << l1;
  EXPECT_EQ(l1.back(), '%');
  EXPECT_EQ(l2, "dE halves every 0.078");
  EXPECT_NEAR(log(2.0) / (2 * kap0(uu, ww, pi)), 0.078, 0.0005);
}

// NOTE: the recorder's characters are 8 pixels wide, wider than the picture's font, so these are
// the lines of a line too long for the area: the law to fewer digits, the halving without "of s".
// Other shapes: the halving width from the law's decay constant to two digits; a splitting
// within the search's uncertainty of the law is said to lie within a bound that holds it; a
// splitting not above its own uncertainty is given as the bound below which it lies, however far
// below that the law lies.
TEST_F(Plot, LawLinesOverShapes) {
  const struct {
    double uu, ww, ss, tol;
    const char *l1, *l2;
  } cases[] = {
      {10, 1, 0.2, 1e-6, "law 0.3344, dE -0.13%", "dE halves every 0.078"},
      {100, 1, 0.2, 1e-14, "law 0.00288, dE +0.00022%", "dE halves every 0.022"},
      {100, 1, 0.2, 1e-6, "dE within 0.08% of law", "dE halves every 0.022"},
      {2, 1.5, 0.3, 1e-6, nullptr, nullptr},
      {10, 1, 1.0, 1e-3, "law 0.0002725, dE < 0.003", "dE halves every 0.078"},
      {10, 1, 3.0, 1e-6, "law 5.164e-12", "dE halves every 0.078"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.uu << " " << c.ww << " " << c.ss);
    wellpar.ww = c.ww;
    wellpar.tol = c.tol;
    wellpar.el[0] = wellpar.el[1] = wellpar.eu[0] = wellpar.eu[1] = 0;
    zarneps(c.uu, c.ww, c.ss);
    ld k = kap0(c.uu, c.ww, wellpar.pi), h = logl(2) / (2 * k);
    std::string l1 = readout.splitsay[0], l2 = readout.splitsay[1];
    if (c.l1) {
      EXPECT_EQ(l1, c.l1);
      EXPECT_EQ(l2, c.l2);
    }
    EXPECT_TRUE(l2.starts_with("dE halves every ")) << l2;
    double hs = atof(l2.c_str() + 16);
    EXPECT_NEAR(hs, (double)h, 0.05 * pow(10.0, floor(log10((double)h)))) << l2;
    if (size_t at = l1.find("within "); at != std::string::npos) {
      // The bound holds every splitting within its uncertainty of the one found.
      double law = (double)lawld(c.uu, c.ww, c.ss, wellpar.pi), u = zarnderr() / law;
      double v = (eigsol.E2 - eigsol.E1 - law) / law;
      EXPECT_GE(atof(l1.c_str() + at + 7), 100 * (fabs(v) + u)) << l1;
    }
    if (size_t at = l1.find("dE < "); at != std::string::npos) {
      ld de = level(1, 0, c.uu, c.ww, c.ss, wellpar.pi) - level(0, 0, c.uu, c.ww, c.ss, wellpar.pi);
      EXPECT_GT(atof(l1.c_str() + at + 5), (double)de) << l1;
    }
  }
}

// The chart draws the points it is given, not a search of its own: a made-up set with a step up
// in the middle, and a law of its own; without a law, no dashes, no legend and no lines below.
TEST_F(Plot, ChartDrawsThePointsItIsGiven) {
  zarneps(wellpar.uu0, wellpar.ww0, wellpar.ss0);
  splitpts_t sp = {};
  sp.s0 = 0.1, sp.s1 = 0.85, sp.law0 = 1.0, sp.kap0 = 2.0, sp.e0 = 1.0;
  for (int i = 0; i < NSPLIT; ++i) {
    sp.ss[i] = 0.1 + 0.05 * i;
    sp.de[i] = 0.5 * pow(10.0, -0.2 * i) * (i >= 8 ? 10 : 1);
    sp.law[i] = exp(-4 * sp.ss[i]);
  }
  for (bool law : {true, false}) {
    SCOPED_TRACE(law);
    if (!law) sp.law0 = sp.kap0 = NAN;
    rlog.clear();
    zarnsplitchart(&sp, 0.3);
    auto calls = areacalls(ASPLIT);
    auto pts = strokes(calls, clrref[0]);
    ASSERT_GE(pts.size(), 16u);
    Decades dec = decades(calls);
    for (int i = 0; i < NSPLIT; ++i) {
      EXPECT_NEAR(pts[i].a[0], 850 + (sp.ss[i] - 0.1) * 146 / 0.75, 1.0) << i;
      EXPECT_NEAR(pts[i].a[1], dec.y(sp.de[i]), 1.5) << i;
      EXPECT_EQ(readout.splitde[i], sp.de[i]);
      EXPECT_EQ(readout.splitss[i], sp.ss[i]);
    }
    EXPECT_LT(pts[8].a[1], pts[7].a[1]) << "the step up is drawn";
    auto dash = strokes(calls, LAWCLR);
    EXPECT_EQ(dash.empty(), !law);
    for (size_t i = 0; i < dash.size(); ++i) {
      double s = 0.1 + (dash[i].a[0] - 850) * 0.75 / 146;
      EXPECT_NEAR(dash[i].a[1], dec.y(exp(-4 * s)), 1.5) << i;
    }
    EXPECT_EQ(rowtext(calls, 382).empty(), !law);
    EXPECT_EQ(std::string(readout.splitsay[1]).empty(), !law);
    if (law) {
      EXPECT_EQ(std::string(readout.splitsay[1]), "dE halves every 0.17 of s");
    }
  }
}

// Where no point of the chart lies above the splitting's uncertainty, the chart says what limits
// it: tol where tol does, the doubles' rounding where a lower tol would change nothing.
TEST_F(Plot, ChartNamesWhatHidesTheSplitting) {
  zarneps(wellpar.uu0, wellpar.ww0, wellpar.ss0);
  splitpts_t sp = {};
  sp.s0 = 0.1, sp.s1 = 0.85, sp.law0 = sp.kap0 = NAN;
  for (int i = 0; i < NSPLIT; ++i) sp.ss[i] = 0.1 + 0.05 * i, sp.de[i] = 1e-20;
  const struct {
    double tol;
    const char *l1, *l2;
  } cases[] = {{1e-6, "dE within tol: tol is", "too coarse for it"},
               {1e-30, "dE within doubles'", "rounding, any tol"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tol);
    wellpar.tol = c.tol;
    rlog.clear();
    zarnsplitchart(&sp, 0.3);
    auto calls = areacalls(ASPLIT);
    EXPECT_EQ(rowtext(calls, 194), c.l1);
    EXPECT_EQ(rowtext(calls, 212), c.l2);
  }
}

} // namespace
