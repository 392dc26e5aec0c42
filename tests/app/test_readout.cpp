// What the readout band and the two charts beside the plots draw, through the recording window
// system: the numbers, the notes and the messages, the tunnelling chart and the splitting chart.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../solver/levels.h"
#include "plotfix.h"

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

  readout.idrawn = 37;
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
    readout.idrawn = step;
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
  readout.idrawn = 4;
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
// names the interval searched, in the note colour, without blaming the file; where a parity has
// no level at all it says so instead of a period and shows that energy in the axis colour.
TEST_F(Plot, ReadoutNamesTheIntervalsUsed) {
  const struct {
    const char* name;
    double uu, ss;
    const char* line2; // start of line 648
    const char* tail;  // end of line 628
    COLORREF e1, e2;   // colours of the energies
  } cases[] = {
      {"the file's shape", 10.0, 0.2, "", "T = 216 steps", red, cyan},
      {"a thin barrier", 10.0, 0.0667, "E1 in 1.", "steps", red, cyan},
      {"a shallow well", 0.5, 0.2, "E1 in 0.", "no odd level below U", red, grey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rlog.clear();
    zarneps(c.uu, 1.0, c.ss);
    EXPECT_TRUE(readline(648).starts_with(c.line2)) << readline(648);
    if (!c.line2[0]) {
      EXPECT_EQ(readline(648), "");
    } else {
      EXPECT_NE(readline(648).find(" (no even level found in 1.5..2)"), std::string::npos);
      EXPECT_EQ(readcolor(648, "E1 in"), (long long)grey) << "information, not an error";
    }
    EXPECT_TRUE(readline(628).ends_with(c.tail)) << readline(628);
    EXPECT_EQ(readcolor(628, "E1 = "), (long long)c.e1);
    EXPECT_EQ(readcolor(628, "E2 = "), (long long)c.e2);
  }
  // The shallow well's odd state: the end of the file's search, said so.
  EXPECT_TRUE(readline(648).ends_with("; E2 is the end of the odd search in 2..2.5, not a level"))
      << readline(648);
}

// A height too large for six decimals is printed short, so that the line still fits.
TEST_F(Plot, ReadoutOfHugeNumbers) {
  readout = {};
  readout.uu = 1e308, readout.ww = 1.0, readout.ss = -2.5e9;
  readout.ksolved = 1;
  eigsol.E1 = 1.5, eigsol.E2 = 1e300;
  rlog.clear();
  zarnread();
  std::string line = readline(628);
  EXPECT_TRUE(line.starts_with("U = 1e+308  w = 1.000  s = -2.5e+09   E1 = 1.500000  E2 = 1e+300"))
      << line;
  EXPECT_LT(line.size(), 140u);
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
        readout.idrawn = 37;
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
// range and the splitting at each, not a number where the chart leaves it out (within the
// search's uncertainty: a tolerance so coarse that the wider barriers' splittings go).
TEST_F(Plot, SplittingPointsKept) {
  wellpar.ww = 1.0;
  for (double tol : {wellpar.tol, 1e-3}) {
    wellpar.tol = tol;
    zarneps(10.0, 1.0, 0.35);
    double s0, s1, de[NSPLIT];
    zarnwrange(wellpar.ww, &s0, &s1);
    EXPECT_EQ(readout.splitss[0], s0);
    EXPECT_EQ(readout.splitss[NSPLIT - 1], s1);
    EXPECT_LT(s0, s1);
    zarnsplit(10.0, 1.0, readout.splitss, NSPLIT, de);
    int shown = 0;
    for (int i = 0; i < NSPLIT; ++i) {
      if (de[i] > zarnderr()) {
        EXPECT_EQ(readout.splitde[i], de[i]) << i;
        ++shown;
      } else {
        EXPECT_TRUE(std::isnan(readout.splitde[i])) << i << ": " << readout.splitde[i];
      }
    }
    EXPECT_GT(shown, 3) << "tol " << tol;
    if (tol == 1e-3) {
      EXPECT_LT(shown, NSPLIT) << "a coarse tolerance leaves points out";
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
       "then drag the white boxes to change the barrier, or press Left/Right (its width) and "
       "Up/Down (its height), Shift: 10 steps"},
      {"missing file", nullptr, false, "cannot open datfil/zarn.beg: No such file or directory",
       "the values after the failure are 0; mend the file and start the program again"},
      {"bad line 3", &badline3, false,
       "datfil/zarn.beg:3: expected 4 numbers, found 2, then \"xsc\"",
       "the values after the failure are 0; mend the file and start the program again"},
      {"uncreatable trace", &traced, true,
       "datfil/zarn.beg is read: choose Get E and PSI (Alt+G) to solve its well",
       "cannot create zarn.out: Is a directory"},
      {"a refused value", &narrow, false, "datfil/zarn.beg:2: ww0 = -1 must be above 0",
       "the values refused are used as read; mend the file and start the program again"},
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
