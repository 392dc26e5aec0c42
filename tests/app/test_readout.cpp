// SPDX-License-Identifier: GPL-3.0-or-later
// What the readout band and the two charts beside the plots draw, through the recording window
// system: the numbers, the notes and the messages, the tunnelling chart and the splitting chart.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../solver/levels.h"
#include "../solver/matching.h"
#include "plotfix.h"
#include "zarnunits.h"
#include "zarnmap.h"

#include <gtest/gtest-spi.h>

namespace {

// The share of the frame's density left of the centre, the centre sample counting half.
double leftshare(double phi) {
  double c = cos(phi), left = 0, all = 0;
  for (int i = 0; i < 180; ++i) {
    double a = eigsol.psi1[i], b = eigsol.psi2[i];
    double l = a * a + b * b - 2 * a * b * c, r = a * a + b * b + 2 * a * b * c;
    if (i == 0) {
      left += r / 2;
      all += r;
    } else {
      left += l;
      all += l + r;
    }
  }
  return left / all;
}

TEST_F(Plot, ReadoutAfterASolveAndDuringARun) {
  zarneps(wellpar.uu0, wellpar.ww0, wellpar.ss0);
  // dE is the difference of the energies as stored, not of the six-decimal figures shown.
  EXPECT_EQ(readline(628), "U = 10.000  w = 1.000  s = 0.200   E1 = 1.818784  E2 = 2.152762  "
                           "dE = 0.333979   T = 216 steps");
  double t = 2 * wellpar.pi / ((eigsol.E2 - eigsol.E1) * wellpar.dph);
  EXPECT_NEAR(zarnperiod(), t, 1e-9);
  EXPECT_NEAR(t, 215.6, 0.05);

  zarnframe(37);
  rlog.clear();
  zarnread();
  char tail[64];
  snprintf(tail, sizeof tail, "T = 216 steps   step 37/%d   left %.0f%%", plotpar.nstp,
           100 * leftshare((eigsol.E1 - eigsol.E2) * 37 * wellpar.dph));
  std::string line = readline(628);
  EXPECT_EQ(line.substr(line.size() - strlen(tail)), tail) << line;
}

TEST_F(Plot, ReadoutWithoutAPeriod) {
  zarneps(wellpar.uu0, wellpar.ww0, wellpar.ss0);
  for (int c = 0; c < 2; ++c) {
    if (c == 0)
      eigsol.E2 = eigsol.E1;
    else
      wellpar.dph = 0;
    rlog.clear();
    zarnread();
    std::string line = readline(628);
    EXPECT_TRUE(line.ends_with("   T = -")) << line;
    EXPECT_EQ(zarnperiod(), 0);
  }
}

TEST_F(Plot, LeftShareAtPhaseZeroAndPi) {
  zarneps(wellpar.uu0, wellpar.ww0, wellpar.ss0);
  double s0 = zarnleft(0);
  EXPECT_NEAR(s0, leftshare(0), 1e-12);
  EXPECT_LT(s0, 0.2); // the particle starts in the right-hand well
  eigsol.E1 = 0.5;
  eigsol.E2 = 1.5;
  wellpar.dph = wellpar.pi;
  EXPECT_NEAR(zarnleft(1), leftshare(-wellpar.pi), 1e-12);
  EXPECT_GT(zarnleft(1), 0.8);
}

TEST_F(Plot, ChartStartsAfterASolveAndGrows) {
  zarneps(wellpar.uu0, wellpar.ww0, wellpar.ss0);
  for (int step = 1; step <= 3; ++step) {
    zarnframe(step);
    rlog.clear();
    zarnchart();
    EXPECT_EQ(rcount("PatBlt"), step == 1 ? 1 : 0) << step;
    const rcall& l = rlog.back();
    ASSERT_EQ(l.op, "Line");
    double share = leftshare((eigsol.E1 - eigsol.E2) * step * wellpar.dph);
    EXPECT_EQ(l.a[1], (long long)(580 - share * (580 - 436))) << step;
    EXPECT_EQ(l.a[0], (long long)(850 + (step - 1) * 146.0 / (plotpar.nstp - 1)) + (step == 1))
        << step;
  }
  // A solve clears the chart to its axes at once, so no mark of the earlier shape stays.
  rlog.clear();
  zarneps(wellpar.uu0, wellpar.ww0, 0.1);
  EXPECT_EQ(
      std::count_if(rlog.begin(), rlog.end(), [](const rcall& c) { return erases(c, ATUNNEL); }),
      1);
  zarnframe(4);
  rlog.clear();
  zarnchart();
  EXPECT_EQ(rcount("PatBlt"), 1) << "a solve starts a new chart";
}

// The chart's labels: 100% and 0 on the share axis, 0 and nstp on the step axis, and the marks'
// labels above the plotting box, where the curve never goes.
TEST_F(Plot, ChartAxesAreLabelledAndMarksStayClearOfTheCurve) {
  zarneps(wellpar.uu0, wellpar.ww0, 0.1); // a thin barrier: T/2 and T fall inside the run
  std::vector<rcall> texts;
  for (const rcall& c : areacalls(ATUNNEL))
    if (c.op == "Text") texts.push_back(c);
  auto find = [&](const std::string& t) -> const rcall* {
    for (const rcall& c : texts)
      if (c.text == t) return &c;
    return nullptr;
  };
  for (const char* t : {"100%", "0", "T/2", "T", "share in left well"}) EXPECT_TRUE(find(t)) << t;
  EXPECT_TRUE(find(std::to_string(plotpar.nstp)));
  ASSERT_TRUE(find("T/2") && find("100%"));
  EXPECT_LE(find("T/2")->a[1] + 16, 436) << "the mark's label ends above the box";
  EXPECT_LT(find("100%")->a[0], 850) << "the share labels stand left of the axis";
}

// The splitting chart: its curve follows the levels found on their own over the width handle's
// range, on the decades its labels name, and its mark stands at the current s and splitting.
TEST_F(Plot, SplittingChartAgainstTheLevels) {
  const double uu = 10.0, ww = 1.0, ss = 0.35;
  wellpar.ww = ww;
  rlog.clear();
  zarneps(uu, ww, ss);
  // The chart's calls: from its erase to the tunnelling chart's.
  size_t k0 = 0, k1 = 0;
  for (size_t k = 0; k < rlog.size(); ++k) {
    if (erases(rlog[k], ASPLIT)) k0 = k;
    if (erases(rlog[k], ATUNNEL)) k1 = k;
  }
  ASSERT_LT(k0, k1);
  // Decade labels: "1eN", "1" or "10", 8 pixels above their ticks.
  std::vector<std::pair<int, long long>> ticks;
  for (size_t k = k0; k < k1; ++k) {
    const std::string& t = rlog[k].text;
    if (rlog[k].op != "Text" || rlog[k].a[0] > 850) continue;
    if (t == "1" || t == "10" || t.rfind("1e", 0) == 0)
      ticks.push_back({t == "1" ? 0 : t == "10" ? 1 : std::stoi(t.substr(2)), rlog[k].a[1] + 8});
  }
  ASSERT_GE(ticks.size(), 2u);
  std::sort(ticks.begin(), ticks.end());
  const auto &bottom = ticks.front(), &top = ticks.back();
  ASSERT_GT(top.first, bottom.first);
  auto ypix = [&](double de) {
    return bottom.second -
           (log10(de) - bottom.first) * (bottom.second - top.second) / (top.first - bottom.first);
  };
  // The width handle's range for this file: x from 552 (left clamp) to 720 (right clamp).
  const double s0 = 152.0 / 150 - ww, s1 = 320.0 / 150 - ww;
  size_t k = k0;
  while (k < k1 && !(rlog[k].op == "Pen" && rlog[k].a[0] == (long long)white)) ++k;
  std::vector<rcall> pts;
  for (++k; k < k1 && (rlog[k].op == "Move" || rlog[k].op == "Line"); ++k) pts.push_back(rlog[k]);
  ASSERT_EQ(pts.size(), 16u);
  for (size_t i = 0; i < pts.size(); ++i) {
    double s = s0 + (s1 - s0) * i / 15;
    double de = (double)(level(1, 0, uu, ww, s, wellpar.pi) - level(0, 0, uu, ww, s, wellpar.pi));
    SCOPED_TRACE(s);
    EXPECT_NEAR(pts[i].a[0], 850 + (s - s0) * 146 / (s1 - s0), 1.0);
    EXPECT_NEAR(pts[i].a[1], ypix(de), 1.5);
  }
  // The mark: a box at the current s and the splitting of this solve.
  const rcall* box = nullptr;
  for (size_t j = k; j < k1; ++j)
    if (rlog[j].op == "Rect") box = &rlog[j];
  ASSERT_TRUE(box);
  EXPECT_NEAR((box->a[0] + box->a[2]) / 2.0, 850 + (ss - s0) * 146 / (s1 - s0), 1.0);
  EXPECT_NEAR((box->a[1] + box->a[3]) / 2.0, ypix(eigsol.E2 - eigsol.E1), 1.5);
}

// Where the file's intervals hold the levels nothing is said; where one holds none the readout
// says where a wider search found the level and that the interval holds none for this shape, in
// the note colour, without blaming the file; where a parity has no level at all it says so
// instead of a period and shows that energy in the axis colour.
TEST_F(Plot, ReadoutNamesTheIntervalsUsed) {
  const struct {
    const char* name;
    double uu, ss;
    const char* line2; // start of line 648
    const char* why;   // what it says of the file's even interval
    const char* tail;  // end of line 628
    COLORREF e1, e2;   // colours of the energies
  } cases[] = {
      {"the file's shape", 10.0, 0.2, "", "", "T = 216 steps", red, cyan},
      {"a thin barrier", 10.0, 0.0667, "a wider search found E1 in 1.",
       ": the file's interval holds no even level for this shape", "steps", red, cyan},
      {"a shallow well", 0.5, 0.2, "a wider search found E1 in 0.",
       ": the file's interval holds no even level below U for this shape", "no odd level below U",
       red, grey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rlog.clear();
    zarneps(c.uu, 1.0, c.ss);
    std::string notes = readline(648) + " " + readline(668);
    EXPECT_TRUE(notes.starts_with(c.line2)) << notes;
    if (!c.line2[0]) {
      EXPECT_EQ(notes, " ");
    } else {
      EXPECT_NE(notes.find(c.why), std::string::npos) << notes;
      EXPECT_EQ(readcolor(648, "a wider search"), (long long)grey) << "information, not an error";
    }
    EXPECT_TRUE(readline(628).ends_with(c.tail)) << readline(628);
    EXPECT_EQ(readcolor(628, "E1 = "), (long long)c.e1);
    EXPECT_EQ(readcolor(628, "E2 = "), (long long)c.e2);
  }
  // The shallow well's odd state: the end of the file's search, said so.
  std::string notes = readline(648) + " " + readline(668);
  EXPECT_TRUE(notes.ends_with("; E2 is the end of the odd search in 2..2.5, not a level")) << notes;
}

// The decimals a number is printed with in text from position k on (0 for a whole number).
int decimals(const std::string& text, size_t k) {
  size_t end = text.find_first_not_of("-0123456789.", k);
  std::string num = text.substr(k, end == std::string::npos ? end : end - k);
  size_t dot = num.find('.');
  return dot == std::string::npos ? 0 : (int)(num.size() - dot - 1);
}

// Section of a readout line after "name = " (or "name < "), or "" when it is not there.
std::string field(const std::string& line, const std::string& name) {
  size_t k = line.find(name);
  return k == std::string::npos ? "" : line.substr(k + name.size());
}

// The unit of the last digit of the number printed in text from position k on.
double lastunit(const std::string& text, size_t k) {
  size_t e = text.find('e', k), end = text.find_first_not_of("-0123456789.e+", k);
  int x = e != std::string::npos && e < end ? atoi(text.c_str() + e + 1) : 0;
  return pow(10.0, x - decimals(text, k));
}

// A printed range lo..hi holds the bounds it rounds, [blo, bhi]: its ends are rounded outward,
// never to the nearest (the bounds are the program's, so only the doubles' last bits may differ).
void roundsout(double lo, double hi, double blo, double bhi) {
  EXPECT_LE(lo, blo * (1 + 1e-13)) << "lower end " << lo << " above its bound " << blo;
  EXPECT_GE(hi, bhi * (1 - 1e-13)) << "upper end " << hi << " below its bound " << bhi;
}

// Checks a readout's numbers against the lowest levels found on their own (NaN where a parity
// has none): each E to the digits its uncertainty supports and within it, dE within its +/-,
// below its bound or within 2 tol of a figure shown without one, T within its +/- or its range
// or to its last digit, and no infinity, NaN, negative zero, zero period or negative dE.
void checkranges(const std::string& line, const long double ref[2]) {
  const double tol = wellpar.tol;
  for (const char* bad : {"inf", "nan", "= -0", " -0.", "T = 0 ", "dE = -", "dE < -"})
    EXPECT_EQ(line.find(bad), std::string::npos) << bad;
  for (int ie = 0; ie < 2; ++ie) {
    if (std::isnan(ref[ie])) {
      EXPECT_EQ(eigsol.find.kfound[ie], 2) << ie;
      continue;
    }
    EXPECT_NE(eigsol.find.kfound[ie], 2) << ie;
    std::string e = field(line, ie == 0 ? "E1 = " : "E2 = ");
    ASSERT_NE(e, "");
    double u = tol + 4 * DBL_EPSILON * (double)ref[ie];
    int dec = std::max(0, (int)-floor(log10(u)));
    EXPECT_EQ(decimals(e, 0), std::min(dec, 17)) << "E" << ie + 1 << " to its digits";
    EXPECT_LE(fabsl(atof(e.c_str()) - ref[ie]), u + 0.5 * lastunit(e, 0)) << ie;
    EXPECT_LE(fabsl((ie == 0 ? eigsol.E1 : eigsol.E2) - ref[ie]), u) << ie;
  }
  if (std::isnan(ref[0]) || std::isnan(ref[1])) return;
  // dE: within its +/-, within 2 tol of the figure printed without one, or below its bound.
  long double de = ref[1] - ref[0], t = 2 * wellpar.pi / (de * wellpar.dph);
  double a = 0, b = 0;
  std::string d = field(line, "dE ");
  if (sscanf(d.c_str(), "= %lf +/- %lf", &a, &b) == 2)
    EXPECT_LE(fabsl(de - a), b);
  else if (sscanf(d.c_str(), "< %lf", &a) == 1)
    EXPECT_LT(de, a);
  else if (sscanf(d.c_str(), "= %lf", &a) == 1)
    EXPECT_LE(fabsl(de - a), 2 * tol + 8 * DBL_EPSILON * ref[1] + 0.5 * lastunit(d, 2));
  else
    ADD_FAILURE() << "no dE";
  // The program's own bounds of dE and T, from the splitting it found and its uncertainty: a
  // printed range holds them, each end rounded outward.
  double df = fabs(eigsol.E2 - eigsol.E1), u = zarnderr(),
         c = 2 * wellpar.pi / (wellpar.dph * speed.f);
  if (sscanf(d.c_str(), "= %lf +/- %lf", &a, &b) == 2) roundsout(a - b, a + b, df - u, df + u);
  // T: within its +/- or its range, or to its last digit.
  std::string tt = field(line, "T = ");
  tt = tt.substr(0, tt.find("steps") + 5);
  if (sscanf(tt.c_str(), "%lf +/- %lf steps", &a, &b) == 2) {
    EXPECT_LE(fabsl(t - a), b);
    roundsout(a - b, a + b, c / (df + u), c / (df - u));
  } else if (tt.find("..") != std::string::npos) {
    a = atof(tt.c_str()), b = atof(tt.c_str() + tt.find("..") + 2);
    EXPECT_LE(a, t);
    EXPECT_GE(b, t);
    EXPECT_LT(a, b);
    // Each end to two digits, rounded away from the range.
    roundsout(a, b, c / (df + u), c / (df - u));
    EXPECT_GE(a, 0.9 * c / (df + u));
    EXPECT_LE(b, 1.1 * c / (df - u));
  } else if (sscanf(tt.c_str(), "%lf steps", &a) == 1) {
    EXPECT_LE(fabsl(t - a), 0.5 * lastunit(tt, 0));
    EXPECT_GT(a, 0);
  } else {
    EXPECT_EQ(tt.substr(0, 1), "-");
  }
}

// Files whose numbers once fell outside their range, or whose levels the widened search missed:
// line 2 and line 4 of each, the lowest levels as measured when the faults were found, and the
// forms dE and T must take. Against the levels found on their own: each E to the digits tol
// supports and within tol, every printed range holding the true value.
TEST_F(Plot, PrintedRangesHoldTheTrueValues) {
  const struct {
    const char* name;
    double uu, ww, ss, el[2], eu[2], pi, dph, tol;
    double want1, want2; // the lowest levels as measured, or NaN
    const char *de, *t;  // how dE and T begin
  } cases[] = {
      {"the file's well",
       10,
       1,
       0.2,
       {1.5, 2},
       {2, 2.5},
       3.14159265,
       5,
       1e-6,
       1.818784,
       2.152762,
       "dE = 0.333979   ",
       "T = 216 steps"},
      {"deep and wide",
       1e8,
       2,
       0,
       {0, 0},
       {0, 0},
       3.14159265,
       5,
       1e-6,
       0.249984,
       0.999936,
       "dE = 0.74995",
       "T = 96 steps"},
      {"deeper",
       1e10,
       1,
       0,
       {0, 0},
       {0, 0},
       3.14159265,
       5,
       1e-6,
       0.999987,
       3.99995,
       "dE = ",
       "T = "},
      {"deep with its own tol",
       2.106e7,
       4.589,
       0,
       {0, 0},
       {0, 0},
       3.14159265,
       5,
       1.2e-6,
       0.047483,
       NAN,
       "dE = ",
       "T = "},
      {"splitting near tol",
       1000,
       0.1,
       0.1778,
       {165.3103, 165.3103},
       {202.1197, 202.1197},
       3.14159265,
       5,
       5.1e-6,
       NAN,
       NAN,
       "dE = 0.00004 +/- 0.00002",
       "T = "},
      {"period far from symmetric",
       50,
       0.5,
       0.6396,
       {7.709933, 7.709933},
       {9.96536, 9.96536},
       3.14159265,
       0.25,
       9.6e-6,
       NAN,
       NAN,
       "dE = ",
       ".."},
      {"coarse tol",
       10,
       1,
       0.2,
       {1.5, 2},
       {2, 2.5},
       3.14159265,
       5,
       0.01,
       1.818784,
       2.152762,
       "dE = 0.33",
       "T = 2"},
      {"tol as coarse as the levels",
       10,
       1,
       0.2,
       {1.5, 2},
       {2, 2.5},
       3.14159265,
       5,
       1,
       1.818784,
       2.152762,
       "dE < 3   T = -",
       "T = -"},
      {"levels above 10^6",
       29740674,
       0.0017413749,
       0.00041686726,
       {0, 0},
       {0, 0},
       3.14159265,
       5,
       2.7e-9,
       NAN,
       NAN,
       "dE = 425.36621",
       "T = 0.169 steps"},
      {"tol below the doubles' spacing",
       1e8,
       2,
       0,
       {0, 0},
       {0, 0},
       3.14159265,
       5,
       1e-30,
       0.249984,
       0.999936,
       "dE = 0.74995",
       "T = 96 steps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    wellpar.el[0] = c.el[0], wellpar.eu[0] = c.eu[0], wellpar.el[1] = c.el[1];
    wellpar.eu[1] = c.eu[1], wellpar.pi = c.pi, wellpar.tol = c.tol;
    wellpar.dph = c.pi * c.dph / 180;
    rlog.clear();
    zarneps(c.uu, c.ww, c.ss);
    // The numbers go on over the next row where they do not fit the first.
    std::string line = readline(628) + "   " + readline(648);
    SCOPED_TRACE(line);
    long double ref[2], want[2] = {c.want1, c.want2};
    for (int ie = 0; ie < 2; ++ie) {
      ref[ie] = lowestlevel(ie, c.uu, c.ww, c.ss, c.pi);
      ASSERT_TRUE(std::isfinite(ref[ie])) << ie;
      if (!std::isnan(want[ie])) EXPECT_NEAR((double)ref[ie], want[ie], 1e-6);
    }
    EXPECT_NE(line.find(c.de), std::string::npos) << c.de;
    EXPECT_NE(line.find(c.t), std::string::npos) << c.t;
    checkranges(line, ref);
  }
}

// Files a teacher might write, at random, up to U w^2 = 10^12: any depth and width, barriers
// thin and very wide, tolerances from coarse to below the doubles' spacing, and intervals around
// the level, over the whole well, above U, reversed, empty or the shipped ones. Every level is
// the lowest of its parity and every printed number holds the value found on its own. Prints
// how many files and levels were checked and how many were within their printed ranges.
// NOTE: ZARN_RANDOM_FILES and ZARN_RANDOM_SEED set the number of files (600) and the seed (20)
// for a longer check by hand.
TEST_F(Plot, RandomWellsStayWithinTheirPrintedRanges) {
  const char *nenv = getenv("ZARN_RANDOM_FILES"), *senv = getenv("ZARN_RANDOM_SEED");
  const int nmax = nenv ? atoi(nenv) : 600;
  std::mt19937_64 rng(senv ? strtoull(senv, nullptr, 10) : 20);
  std::uniform_real_distribution<double> u01(0, 1);
  const double tols[] = {1e-6, 1e-4, 1e-8, 1e-3, 1e-12, 1e-30, 0.05};
  int nfiles = 0, nlevels = 0, nwithin = 0;
  for (int f = 0; f < nmax; ++f) {
    double ww = pow(10, -1.5 + 2 * u01(rng)), uu = pow(10, 12 * u01(rng)) / (ww * ww);
    if (u01(rng) < 0.1) uu = pow(10, -1 + 2 * u01(rng));
    double ss = u01(rng) < 0.15 ? 20 + 300 * u01(rng) : 2 * u01(rng) * u01(rng);
    wellpar.tol = tols[rng() % 7];
    long double ref[2];
    for (int ie = 0; ie < 2; ++ie) {
      ref[ie] = lowestlevel(ie, uu, ww, ss, wellpar.pi);
      double r = std::isnan(ref[ie]) ? uu / 2 : (double)ref[ie], a = 1.5, b = 2.0 + ie * 0.5;
      switch (rng() % 6) {
      case 0:
        a = r * 0.9, b = r * 1.1;
        break;
      case 1:
        a = 0, b = uu;
        break;
      case 2:
        a = uu * (1 + u01(rng)), b = a + 10;
        break;
      case 3:
        a = r * 1.1, b = r * 0.9;
        break;
      case 4:
        a = b = 0;
        break;
      default:
        break;
      }
      wellpar.el[ie] = a, wellpar.eu[ie] = b;
    }
    rlog.clear();
    zarneps(uu, ww, ss);
    std::string line = readline(628) + "   " + readline(648);
    char name[600];
    snprintf(name, sizeof name, "file %d: U %.17g w %.17g s %.17g tol %g [%g %g] [%g %g]: %s", f,
             uu, ww, ss, wellpar.tol, wellpar.el[0], wellpar.eu[0], wellpar.el[1], wellpar.eu[1],
             line.c_str());
    // The file's failures are caught to be counted, then reported with its name.
    testing::TestPartResultArray failed;
    {
      testing::ScopedFakeTestPartResultReporter catcher(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failed);
      checkranges(line, ref);
    }
    for (int k = 0; k < failed.size(); ++k)
      ADD_FAILURE() << name << "\n" << failed.GetTestPartResult(k).message();
    int n = !std::isnan(ref[0]) + !std::isnan(ref[1]);
    ++nfiles, nlevels += n;
    if (failed.size() == 0) nwithin += n;
  }
  printf("random wells: %d files, %d levels, %d within their printed ranges\n", nfiles, nlevels,
         nwithin);
  EXPECT_EQ(nwithin, nlevels);
  EXPECT_GT(nlevels, nmax * 3 / 2);
}

// Where the splitting is below what the doubles resolve, lowering tol changes nothing: the note
// says that the limit is the arithmetic's; where tol is the limit it says to lower it.
TEST_F(Plot, TheLimitOfTheSplittingIsNamed) {
  const struct {
    double ss, tol;
    const char *says, *not_;
  } cases[] = {
      {5.0, 1e-30, "below the doubles' rounding", "lower it on line 4"},
      {5.0, 1e-6, "tol = 1e-06 is too coarse for the splitting: lower it on line 4", "doubles"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tol);
    wellpar.tol = c.tol;
    rlog.clear();
    zarneps(10.0, 1.0, c.ss);
    long double de =
        lowestlevel(1, 10, 1, c.ss, wellpar.pi) - lowestlevel(0, 10, 1, c.ss, wellpar.pi);
    ASSERT_LT(de, 8 * DBL_EPSILON * eigsol.E2) << "a splitting the doubles cannot show";
    std::string notes = readline(648) + " " + readline(668);
    EXPECT_NE(notes.find(c.says), std::string::npos) << notes;
    EXPECT_EQ(notes.find(c.not_), std::string::npos) << notes;
    EXPECT_TRUE(readline(628).ends_with("T = -")) << readline(628);
  }
}

// A level a hair below U is not denied: at the height where the odd level appears, and just
// above it, the readout shows it (with a note that it lies within its uncertainty of U) or says
// that it may lie there.
TEST_F(Plot, ALevelAtTheTopOfTheWellIsNotDenied) {
  const double ww = 1.0, ss = 0.2;
  double lo = 0.1, hi = 2.0; // the height where the odd level appears, found on its own
  for (int it = 0; it < 200; ++it) {
    double mid = (lo + hi) / 2;
    (std::isnan(lowestlevel(1, mid, ww, ss, wellpar.pi)) ? lo : hi) = mid;
  }
  for (double uu : {hi, hi * (1 + 1e-9), hi * (1 + 1e-7)}) {
    SCOPED_TRACE(uu);
    rlog.clear();
    zarneps(uu, ww, ss);
    std::string all = readline(628) + " " + readline(648) + " " + readline(668);
    EXPECT_EQ(all.find("no odd level below U"), std::string::npos) << all;
    bool there = eigsol.find.kfound[1] != 2;
    if (there)
      EXPECT_NE(all.find("E2 lies within its uncertainty of U"), std::string::npos) << all;
    else
      EXPECT_NE(all.find("an odd level may lie just below U"), std::string::npos) << all;
  }
  // Well below that height there is none, and the readout says so.
  rlog.clear();
  zarneps(lo * 0.99, ww, ss);
  EXPECT_NE(readline(628).find("no odd level below U"), std::string::npos) << readline(628);
}

// A height too large for six decimals is printed short, so that the line still fits; a level
// that large to the digits its uncertainty leaves.
TEST_F(Plot, ReadoutOfHugeNumbers) {
  readout = {};
  eigsol.uu = 1e308, eigsol.ww = 1.0, eigsol.ss = -2.5e9;
  readout.ksolved = 1;
  eigsol.E1 = 1.5, eigsol.E2 = 1e300;
  rlog.clear();
  zarnread();
  std::string line = readline(628);
  EXPECT_TRUE(line.starts_with("U = 1e+308  w = 1.000  s = -2.5e+09   E1 = 1.500000  E2 = "))
      << line;
  // The huge level to the place of its uncertainty, the doubles' rounding.
  std::string e2 = field(line, "E2 = ");
  double u = wellpar.tol + 4 * DBL_EPSILON * 1e300;
  EXPECT_EQ(lastunit(e2, 0), pow(10.0, floor(log10(u)))) << e2;
  EXPECT_LE(fabs(atof(e2.c_str()) - 1e300), u) << e2;
  EXPECT_LT(line.size(), 140u);
  // Tolerances so large that the uncertainties pass the doubles' range show no infinity.
  for (double tol : {1e300, 1e308}) {
    SCOPED_TRACE(tol);
    wellpar.tol = tol;
    eigsol.E2 = 2.5;
    rlog.clear();
    zarnread();
    std::string all = readline(628) + readline(648) + readline(668);
    EXPECT_EQ(all.find("inf"), std::string::npos) << all;
    EXPECT_EQ(all.find("nan"), std::string::npos) << all;
    EXPECT_NE(all.find(tol > 1e307 ? "dE = -   T = -" : "dE < 3e+300   T = -"), std::string::npos)
        << all;
  }
}

// The band's lines as kept for other views (the web page) are the texts drawn on its rows, in
// every state of the readout: before the first solve, with an error, after a solve, during a
// run, with a note; and no other text (the charts') goes into them.
TEST_F(Plot, BandLinesKeptAsDrawn) {
  const std::vector<std::function<void()>> states = {
      [] { zarnread(); },
      [] {
        strcpy(zarnerr, "datfil/zarn.beg:3: expected 4 numbers, found 2");
        zarnread();
        zarnerr[0] = 0;
      },
      [] { zarneps(wellpar.uu0, wellpar.ww0, wellpar.ss0); },
      [] {
        zarnframe(37);
        zarnread();
        zarnchart();
      },
      [] {
        strcpy(readout.note, "wrote zarn-001.png");
        zarnread();
      }};
  for (size_t i = 0; i < states.size(); ++i) {
    rlog.clear();
    states[i]();
    int filled = 0;
    for (int k = 0; k < 3; ++k) {
      std::string kept = readout.band[k];
      EXPECT_EQ(kept.substr(0, kept.find_last_not_of(' ') + 1), readline(628 + 20 * k))
          << "state " << i << ", line " << k;
      filled += kept.size() > 0;
    }
    EXPECT_GE(filled, 1) << "state " << i;
  }
  EXPECT_EQ(std::string(readout.band[2]), "wrote zarn-001.png");
}

// The splitting chart's points are kept as drawn: its sixteen half-widths over the width handle's
// range and the splitting at each with its uncertainty, found to the chart's own precision
// whatever the file's tol (one as coarse as the wider barriers' splittings too), as found here.
TEST_F(Plot, SplittingPointsKept) {
  wellpar.ww = 1.0;
  for (double tol : {wellpar.tol, 1e-3}) {
    SCOPED_TRACE(tol);
    wellpar.tol = tol;
    zarneps(10.0, 1.0, 0.35);
    double s0, s1;
    zarnwrange(wellpar.ww, &s0, &s1);
    EXPECT_EQ(readout.splitss[0], s0);
    EXPECT_EQ(readout.splitss[NSPLIT - 1], s1);
    EXPECT_LT(s0, s1);
    for (int i = 0; i < NSPLIT; ++i) {
      double s = readout.splitss[i], de = readout.splitde[i];
      ld d = level(1, 0, 10, 1, s, wellpar.pi) - level(0, 0, 10, 1, s, wellpar.pi);
      EXPECT_LE(fabsl(de - d), readout.splitdu[i]) << i << ": " << de;
      EXPECT_LE(readout.splitdu[i], 1e-4 * de + 1e-14) << i << ": 1e-4 of it, and the doubles'";
      EXPECT_TRUE(std::isnan(readout.splitub[i])) << i;
    }
  }
}

// Before the first command the band says what reading the file gave.
TEST_F(Plot, ReadoutBeforeTheFirstCommand) {
  rlog.clear();
  zarnread();
  EXPECT_EQ(readline(628),
            "datfil/zarn.beg is read: choose Get E and PSI (Alt+G) to solve its well");
  strcpy(zarnerr, "datfil/zarn.beg:3: expected 4 numbers, found 2");
  rlog.clear();
  zarnread();
  EXPECT_EQ(readline(628), "datfil/zarn.beg:3: expected 4 numbers, found 2");
  EXPECT_EQ(readcolor(628, "datfil"), 0xFFFFFF) << "shown whatever colours the file gave";
  zarnerr[0] = 0;
}

} // namespace

namespace {

class Start : public Scratch {};

// The readout band when the window is made, before any command: a hint for a good file, the
// first failure line for a bad one, and the trace's failure beside the hint.
TEST_F(Start, ReadoutBandShowsWhatReadingGave) {
  auto lines = Scratch::read_lines(std::string(ZARN_SOURCE_DIR) + "/datfil/zarn.beg");
  std::string good;
  for (const auto& l : lines) good += l + "\n";
  std::string badline3 = good, traced = good, narrow = good, threeclr = good;
  badline3.replace(badline3.find("150.0 6.0 60.0 45.0"), 19, "150.0 6.0");
  traced[0] = '7';
  narrow.replace(narrow.find("10.0 1.0 0.2"), 12, "10.0 -1 0.2");
  size_t k = threeclr.find("6                                nclr");
  threeclr[k] = '3';
  threeclr.erase(threeclr.find("255 255 0\n"), strlen("255 255 0\n0 255 0\n128 128 128\n"));
  const struct {
    const char* name;
    const std::string* file; // null: no file
    bool tracedir;           // zarn.out is a directory
    const char *line1, *line2;
  } cases[] = {
      {"good file", &good, false,
       "datfil/zarn.beg is read: choose Get E and PSI (Alt+G) to solve its well",
       "then drag the white boxes to change the barrier, or move them with the arrows (Shift: 10 "
       "steps); ? or F1 lists every key"},
      {"missing file", nullptr, false, "cannot open datfil/zarn.beg: No such file or directory",
       "the values after the failure are 0, nothing is solved; mend the file and start the program "
       "again"},
      {"bad line 3", &badline3, false,
       "datfil/zarn.beg:3: expected 4 numbers, found 2, then \"xsc\"",
       "the values after the failure are 0, nothing is solved; mend the file and start the program "
       "again"},
      {"uncreatable trace", &traced, true,
       "datfil/zarn.beg is read: choose Get E and PSI (Alt+G) to solve its well",
       "cannot create zarn.out: Is a directory"},
      {"a refused value", &narrow, false, "datfil/zarn.beg:2: ww0 = -1 must be above 0",
       "nothing is solved from a refused value; mend the file and start the program again"},
      {"three colours", &threeclr, false,
       "datfil/zarn.beg is read: choose Get E and PSI (Alt+G) to solve its well",
       "datfil/zarn.beg:7: nclr = 3 gives 3 of the 6 colours; black: real part, imaginary part, "
       "axes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("datfil");
    std::filesystem::remove_all("zarn.out");
    if (c.file) write_params(*c.file);
    if (c.tracedir) std::filesystem::create_directory("zarn.out");
    zarnzero();
    testing::internal::CaptureStderr();
    zarnbeg();
    testing::internal::GetCapturedStderr();
    rreset();
    zarnmn((HWND)this, WM_CREATE, 0, 0);
    EXPECT_EQ(readline(628), c.line1);
    EXPECT_EQ(readline(648), c.line2);
    EXPECT_EQ(rcount("Line") + rcount("Rect"), 0) << "the plots stay black";
    trcclose();
  }
}

// A file with a refused value (a negative width, a zero scale, a line that cannot be read, a tol
// above U, a dph of 0):
// "Get E and PSI", Reset and Run draw no level, no state and no run, and the band says that the
// file must be mended, under the reader's failure.
TEST_F(Start, ARefusedFileDrawsNoResults) {
  auto lines = Scratch::read_lines(std::string(ZARN_SOURCE_DIR) + "/datfil/zarn.beg");
  std::string good;
  for (const auto& l : lines) good += l + "\n";
  const struct {
    const char *from, *to;
  } edits[] = {{"10.0 1.0 0.2", "10.0 -1.0 0.2"},
               {"150.0 6.0 60.0 45.0", "0 6.0 60.0 45.0"},
               {"150.0 6.0 60.0 45.0", "150.0 6.0"},
               {"3.14159265 5.0 1.0e-6", "3.14159265 5.0 1e300"},
               {"3.14159265 5.0 1.0e-6", "3.14159265 0 1.0e-6"}};
  for (const auto& c : edits) {
    SCOPED_TRACE(c.to);
    std::string file = good;
    file.replace(file.find(c.from), strlen(c.from), c.to);
    std::filesystem::remove_all("datfil");
    write_params(file);
    zarnzero();
    testing::internal::CaptureStderr();
    zarnbeg();
    testing::internal::GetCapturedStderr();
    ASSERT_NE(zarnerr[0], 0);
    rreset();
    zarnmn((HWND)this, WM_CREATE, 0, 0);
    for (WORD id : {IDM_GET, IDM_RESET, IDM_RUN}) {
      SCOPED_TRACE(id);
      rlog.clear();
      zarnmn((HWND)this, WM_COMMAND, id, 0);
      EXPECT_EQ(rcount("Line") + rcount("Rect") + rcount("Move"), 0) << "nothing is drawn";
      EXPECT_EQ(readline(628), zarnerr) << "the reader's failure stays";
      EXPECT_NE(readline(668).find("mend the file"), std::string::npos) << readline(668);
      EXPECT_EQ(readout.ksolved, 0);
      EXPECT_EQ(tdstate.istp, 0) << "no run";
      EXPECT_EQ(eigsol.E1, 0);
    }
  }
}

// The band's lines keep inside the picture: a numbers line too long for one row goes on over
// the next, and notes longer than a row go on over the rows free below, whole words on each;
// the note of the last command keeps the last row.
TEST_F(Plot, BandLinesKeepInsideThePicture) {
  // Every text of the band ends inside the picture (8 pixels a character here).
  auto inside = [] {
    for (const rcall& c : rlog)
      if (c.op == "Text" && c.a[1] >= 620)
        EXPECT_LE(c.a[0] + 8 * (long long)(c.text.find_last_not_of(' ') + 1), 1007 - 8) << c.text;
  };
  // The numbers with all the digits the doubles give, during a run: they go on over row 2.
  wellpar.tol = 1e-30;
  wellpar.el[0] = wellpar.eu[0] = 0;
  zarneps(1e8, 2.0, 0.0);
  zarnframe(37);
  strcpy(readout.note, "wrote zarn-001.png");
  rlog.clear();
  zarnread();
  inside();
  EXPECT_TRUE(readline(628).ends_with("T = 96 steps")) << readline(628);
  EXPECT_TRUE(readline(648).starts_with("step 37/")) << readline(648);
  EXPECT_EQ(readline(668), "wrote zarn-001.png") << "the note keeps the last row";
  // Numbers that would go on over the last row too (a period too short for the frames, said
  // after T) leave it to the note, cut at a blank before it with "...".
  speed.f = 128;
  rlog.clear();
  zarnread();
  inside();
  EXPECT_NE(readline(648).find("too fast to follow"), std::string::npos) << readline(648);
  EXPECT_TRUE(readline(648).ends_with("...")) << readline(648);
  EXPECT_EQ(readline(668), "wrote zarn-001.png") << "the note keeps the last row";
  speed.f = 1;
  // A failure longer than a row goes on over the next one, broken between words.
  std::string warn = "datfil/zarn.beg:7: nclr = 3 gives 3 of the 6 colours; black: real part, "
                     "imaginary part, axes, and a few more words to make this line much longer "
                     "than the band is wide";
  strcpy(zarnwarn, warn.c_str());
  wellpar.tol = 1e-6;
  wellpar.el[0] = 1.5, wellpar.eu[0] = 2.0;
  rlog.clear();
  zarneps(10.0, 1.0, 0.2);
  inside();
  EXPECT_EQ(readline(648) + " " + readline(668), warn);
  EXPECT_NE(readline(668), "");
  zarnwarn[0] = 0;
}

} // namespace

namespace {

// The width handle's range stays a pair of numbers with the layout at the ends of the int range
// (the sums are made in 64 bits).
TEST_F(Plot, WidthRangeAtTheIntLimits) {
  const struct {
    int32_t ix0p, dxp, nxp;
  } cases[] = {{INT32_MIN, 2, 180},
               {INT32_MAX, INT32_MAX, 500},
               {-100, INT32_MAX, 500},
               {-5, INT32_MIN, 500}};
  for (const auto& c : cases) {
    plotpar.ix0p = c.ix0p, plotpar.dxp = c.dxp, plotpar.nxp = c.nxp;
    double s0 = NAN, s1 = NAN;
    zarnwrange(wellpar.ww, &s0, &s1);
    EXPECT_TRUE(std::isfinite(s0) && std::isfinite(s1)) << c.ix0p << " " << c.dxp;
    EXPECT_LE(s0, s1);
  }
}

} // namespace
