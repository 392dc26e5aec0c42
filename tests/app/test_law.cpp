// SPDX-License-Identifier: GPL-3.0-or-later
// The splitting's law on the splitting chart, through the recording window system: dashed over
// the exact points in its own colour with a legend, the lines under the chart against the
// levels and the law found here on their own in long double, and a chart that draws the points
// it is given.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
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

// Half a unit in the last place of a number printed with %g, as the text t has it.
double halfplace(const std::string& t) {
  std::string m = t.substr(0, t.find_first_of("eE"));
  size_t n = 0;
  bool lead = true;
  for (char c : m) {
    if (!isdigit((unsigned char)c) || (lead && c == '0')) continue;
    lead = false;
    ++n;
  }
  double v = fabs(atof(t.c_str()));
  return 0.5 * pow(10.0, floor(log10(v)) - (double)n + 1) * (1 + 1e-9);
}

// How many of the calls write the text t.
int texts(const std::vector<rcall>& calls, const std::string& t) {
  return (int)std::count_if(calls.begin(), calls.end(),
                            [&](const rcall& c) { return c.op == "Text" && c.text == t; });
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
  // "dE Y% below law X": Y to two digits, X to four, from the levels found here.
  std::string l1 = rowtext(calls, 364), l2 = rowtext(calls, 382);
  EXPECT_EQ(l1, readout.splitsay[0]);
  EXPECT_EQ(l2, readout.splitsay[1]);
  double got, lawv;
  char dir[8];
  ASSERT_EQ(sscanf(l1.c_str(), "dE %lf%% %7s law %lf", &got, dir, &lawv), 3) << l1;
  ld lw = lawld(uu, ww, ss, pi);
  ld de = level(1, 0, uu, ww, ss, pi) - level(0, 0, uu, ww, ss, pi);
  EXPECT_NEAR(lawv, (double)lw, halfplace(l1.substr(l1.find("law ") + 4))) << l1;
  double pct = (double)(100 * (de - lw) / lw);
  EXPECT_STREQ(dir, pct < 0 ? "below" : "above") << l1;
  EXPECT_NEAR(got, fabs(pct), 0.05 * pow(10.0, floor(log10(fabs(pct))))) << l1;
  EXPECT_EQ(l2, "dE halves every 0.078");
  EXPECT_NEAR(log(2.0) / (2 * kap0(uu, ww, pi)), 0.078, 0.0005);
}

// NOTE: the recorder's characters are 8 pixels wide, wider than the picture's font, so these are
// the lines of a line too long for the area: the law to fewer digits or without its value, the
// halving without "of s".
// Other shapes: the halving width from the law's decay constant to two digits; a splitting
// within the search's uncertainty of the law is said to lie within a bound that holds it; a
// splitting not above its own uncertainty is given as the bound below which it lies, however far
// below that the law lies.
TEST_F(Plot, LawLinesOverShapes) {
  const struct {
    double uu, ww, ss, tol;
    const char *l1, *l2;
  } cases[] = {
      {10, 1, 0.2, 1e-6, "dE 0.13% below law 0.3344", "dE halves every 0.078"},
      {100, 1, 0.2, 1e-14, "dE 0.00022% above the law", "dE halves every 0.022"},
      {100, 1, 0.2, 1e-6, "dE within 0.08% of the law", "dE halves every 0.022"},
      {10, 1, 0.02, 1e-6, "dE 1.4% above law 1.657", "dE halves every 0.078"},
      {2, 1.5, 0.3, 1e-6, nullptr, nullptr},
      {10, 1, 1.0, 1e-3, "dE < 0.003, law 0.0002725", "dE halves every 0.078"},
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
    double got, lawv;
    char dir[8];
    ld lw = lawld(c.uu, c.ww, c.ss, wellpar.pi);
    ld de = level(1, 0, c.uu, c.ww, c.ss, wellpar.pi) - level(0, 0, c.uu, c.ww, c.ss, wellpar.pi);
    if (sscanf(l1.c_str(), "dE %lf%% %7s", &got, dir) == 2) {
      // The side of the law dE lies on, and how far, to the digits printed.
      double pct = (double)(100 * (de - lw) / lw);
      EXPECT_STREQ(dir, pct < 0 ? "below" : "above") << l1;
      EXPECT_NEAR(got, fabs(pct), 0.05 * pow(10.0, floor(log10(fabs(pct))))) << l1;
    }
    if (size_t at = l1.find("law "); at != std::string::npos) {
      EXPECT_NEAR(atof(l1.c_str() + at + 4), (double)lw, halfplace(l1.substr(at + 4))) << l1;
    }
    if (size_t at = l1.find("within "); at != std::string::npos) {
      // The bound holds every splitting within its uncertainty of the one found.
      double law = (double)lawld(c.uu, c.ww, c.ss, wellpar.pi), u = zarnderr() / law;
      double v = (eigsol.E2 - eigsol.E1 - law) / law;
      EXPECT_GE(atof(l1.c_str() + at + 7), 100 * (fabs(v) + u)) << l1;
    }
    if (size_t at = l1.find("dE < "); at != std::string::npos) {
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
    EXPECT_EQ(texts(calls, "bound"), 0) << "no bound, none in the legend";
    EXPECT_EQ(std::string(readout.splitsay[1]).empty(), !law);
    if (law) {
      EXPECT_EQ(std::string(readout.splitsay[1]), "dE halves every 0.17 of s");
    }
  }
}

// Points the doubles cannot resolve, or not to a pixel, are drawn apart from the curve: a caret
// whose tip is at a bound above the point's splitting and its uncertainty, to two digits, with
// "bound" in the legend; a point without levels is not drawn, and without any the chart says so.
TEST_F(Plot, ChartDrawsBoundsApartFromTheCurve) {
  zarneps(wellpar.uu0, wellpar.ww0, wellpar.ss0);
  splitpts_t sp = {};
  sp.s0 = 0.1, sp.s1 = 0.85, sp.law0 = 1.0, sp.kap0 = 2.0, sp.e0 = 1.0;
  for (int i = 0; i < NSPLIT; ++i) {
    sp.ss[i] = 0.1 + 0.05 * i;
    sp.de[i] = 0.5 * pow(10.0, -i), sp.du[i] = 1e-6 * sp.de[i];
  }
  // Below its uncertainty, below 0 within it, known to 2.5 % only, and no level.
  sp.de[6] = 3.14e-13, sp.du[6] = 2e-13;
  sp.de[7] = -1e-13, sp.du[7] = 2.07e-13;
  sp.de[8] = 4.03e-12, sp.du[8] = 1.01e-13;
  sp.de[9] = sp.du[9] = NAN;
  rlog.clear();
  zarnsplitchart(&sp, 0.3);
  auto calls = areacalls(ASPLIT);
  Decades dec = decades(calls);
  auto pts = strokes(calls, clrref[0]);
  // The moves and lines of the points: those before the law's dashes.
  std::vector<rcall> all;
  for (const rcall& c : calls) {
    if (c.op == "Pen" && c.a[0] == (long long)LAWCLR) break;
    if (c.op == "Move" || c.op == "Line") all.push_back(c);
  }
  for (int i = 0; i < NSPLIT; ++i) {
    SCOPED_TRACE(i);
    bool bound = i >= 6 && i <= 8;
    double ub = readout.splitub[i];
    EXPECT_EQ(std::isnan(readout.splitde[i]), bound || i == 9);
    EXPECT_EQ(std::isnan(ub), !bound);
    long long x = 850 + (long long)((sp.ss[i] - 0.1) * 146 / 0.75 + 1e-9);
    // The caret's three calls at the point's column.
    size_t k = 0;
    while (k < all.size() && !(all[k].op == "Move" && all[k].a[0] == x - 3)) ++k;
    EXPECT_EQ(k < all.size(), bound);
    if (!bound) continue;
    double lo = fmax(sp.de[i], 0) + sp.du[i];
    EXPECT_GE(ub, lo);
    EXPECT_LE(ub, 1.1 * lo);
    char two[32];
    snprintf(two, sizeof two, "%.2g", ub);
    EXPECT_EQ(atof(two), ub) << "two digits";
    ASSERT_LT(k + 2, all.size());
    EXPECT_EQ(all[k + 1].op, "Line");
    EXPECT_EQ(all[k + 1].a[0], x);
    EXPECT_NEAR(all[k + 1].a[1], dec.y(ub), 1.5);
    EXPECT_EQ(all[k].a[1], all[k + 1].a[1] - 3);
    EXPECT_EQ(all[k + 2].op, "Line");
    EXPECT_EQ(all[k + 2].a[0], x + 4);
    EXPECT_EQ(all[k + 2].a[1], all[k + 1].a[1] - 4);
  }
  // The curve's first run ends at the last exact point before the bounds; the next starts anew.
  ASSERT_GE(pts.size(), 6u);
  EXPECT_EQ(pts[5].op, "Line");
  EXPECT_NEAR(pts[5].a[1], dec.y(sp.de[5]), 1.5);
  auto next = std::find_if(all.begin(), all.end(), [](const rcall& c) { return c.a[0] == 947; });
  ASSERT_NE(next, all.end());
  EXPECT_EQ(next->op, "Move") << "the point after the bounds is not joined to them";
  EXPECT_EQ(texts(calls, "bound"), 1);
  for (int i = 0; i < NSPLIT; ++i) sp.de[i] = NAN;
  rlog.clear();
  zarnsplitchart(&sp, 0.3);
  EXPECT_EQ(rowtext(areacalls(ASPLIT), 204), "no levels");
}

} // namespace
