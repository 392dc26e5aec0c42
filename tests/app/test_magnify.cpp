// SPDX-License-Identifier: GPL-3.0-or-later
// The level picture read back from the headless window at a scale: the magnifier is there
// exactly where E1 and E2, found here on their own, fall on device rows fewer than two apart,
// and spreads them apart by its factor, also after a new scale under the list of keys; each
// level's label stands by its line after a drag; the description says the magnifier and the
// chart beside the picture.
#include <algorithm>
#include <cmath>

#include "../solver/levels.h"
#include "backend.h"
#include "jsonread.h"
#include "pngread.h"
#include "runprog.h"

namespace {

class Magnify : public Scratch {};

// The shipped file's scales: the energy axis at row 110, 6 pixels an energy unit.
const double IY0E = 110, YSCP = 6, PI = 3.14159265;

// A picture's pixels, device pixels wide.
struct Picture {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  bool is(int x, int y, int r, int g, int b) const {
    const uint8_t* p = &px[((size_t)y * w + x) * 3];
    return p[0] == r && p[1] == g && p[2] == b;
  }
};

// The top device row of the first run of the colour between lo and hi device pixels long in
// the rows above `below`, or -1.
int shortrun(const Picture& p, int below, int lo, int hi, int r, int g, int b) {
  for (int y = 0; y < below; ++y) {
    int n = 0;
    for (int x = 0; x <= p.w; ++x) {
      if (x < p.w && p.is(x, y, r, g, b)) {
        ++n;
        continue;
      }
      if (n >= lo && n <= hi) return y;
      n = 0;
    }
  }
  return -1;
}

// The first and last device rows in which the colour inks the columns x0..x1 (program pixels)
// above the row `below`; false when it inks none.
bool inkrows(const Picture& p, double f, int x0, int x1, int below, int r, int g, int b,
             double* top, double* bot) {
  int t = -1, e = -1;
  for (int y = 0; y < (int)(below * f); ++y)
    for (int x = (int)(x0 * f); x <= (int)(x1 * f); ++x)
      if (p.is(x, y, r, g, b)) {
        if (t < 0) t = y;
        e = y;
      }
  *top = t / f;
  *bot = e / f;
  return t >= 0;
}

// The row a level of energy e is drawn on at scale 1.
int row(ld e) {
  return (int)(IY0E - (double)e * YSCP);
}

// A shape of the shipped file with the barrier half-width ss, drawn at scale f, and whether
// its levels (rows found with ../solver/levels.h, noted) lie fewer than two device pixels apart.
struct Case {
  double ss, f;
  bool magnified;
};
const Case cases[] = {
    {0.2, 1, false},  // rows 99 and 97
    {0.2, 2, false},  // 198 and 194 at scale 2
    {0.2, 0.5, true}, // 49 and 48 at scale 0.5
    {0.3, 1, true},   // rows 98 and 97
    {0.3, 2, true},   // 196 and 194, lines two rows thick that touch
    {0.3, 1.5, true}, // 147 and 146 at scale 1.5
    {0.6, 1, true},   // both on row 98
    {0.6, 2, true},
};

// The magnifier drawn where no device row lies between the levels' lines (max(1, round(f)) rows
// thick at the scale f), with E2's line above E1's by its factor times their splitting; none
// elsewhere.
TEST_F(Magnify, WhereTheLevelsShareOrTouchADeviceRow) {
  for (const Case& c : cases) {
    SCOPED_TRACE("s " + std::to_string(c.ss) + " at scale " + std::to_string(c.f));
    char line[80];
    snprintf(line, sizeof line, "10.0 1.0 %.2f 1.5 2.0 2.0 2.5", c.ss);
    write_params(params({{2, line}}));
    double factor = -1;
    ASSERT_EQ(runprog("scale " + std::to_string(c.f) + " get png out.png",
                      {[&factor] { factor = readout.magnify; }}),
              0);
    Picture p;
    p.px = readpng("out.png", &p.w, &p.h);
    ASSERT_EQ(p.w, (int)gdi_dev(c.f, 1007));
    ld e1 = level(0, 0, 10, 1, c.ss, PI), e2 = level(1, 0, 10, 1, c.ss, PI);
    long long d1 = gdi_dev(c.f, row(e1)), d2 = gdi_dev(c.f, row(e2));
    long long thick = std::max(1LL, std::llround(c.f));
    ASSERT_EQ(llabs(d1 - d2) < thick + 1, c.magnified) << "the case's rows: " << d1 << " " << d2;
    // The magnifier's lines, 40 pixels long, beside the levels' lines across the axis.
    int below = (int)(IY0E * c.f), lo = (int)(35 * c.f), hi = (int)(45 * c.f) + 1;
    int yr = shortrun(p, below, lo, hi, 255, 0, 0), yc = shortrun(p, below, lo, hi, 0, 255, 255);
    if (!c.magnified) {
      EXPECT_EQ(yr, -1);
      EXPECT_EQ(yc, -1);
      EXPECT_EQ(factor, 0);
      continue;
    }
    ASSERT_GE(yr, 0);
    ASSERT_GE(yc, 0);
    double spread = (yr - yc) / c.f, want = factor * (double)(e2 - e1) * YSCP;
    EXPECT_NEAR(spread, want, 1.5) << "factor " << factor;
    EXPECT_GE(spread, 9) << "apart at a glance";
    EXPECT_LE(spread, 25) << "inside the box";
    double m = factor / pow(10.0, floor(log10(factor) + 1e-9));
    EXPECT_TRUE(fabs(m - 1) < 1e-9 || fabs(m - 2) < 1e-9 || fabs(m - 5) < 1e-9) << factor;
  }
}

// A new scale that brings the magnifier (the shipped file's levels, 2 rows apart, are one
// device pixel apart at scale 0.5), or takes it away, while the list of keys is shown: once the
// list is closed the picture is the one drawn at that scale from the start.
TEST_F(Magnify, NewScaleUnderTheListOfKeys) {
  for (const char* f : {"0.5", "1"}) {
    SCOPED_TRACE(f);
    write_params(params({}));
    const char* other = std::string(f) == "1" ? "0.5" : "1";
    ASSERT_EQ(
        runprog(std::string("scale ") + other + " get key ? scale " + f + " key ESC png a.png"), 0);
    ASSERT_EQ(runprog(std::string("scale ") + f + " get png b.png"), 0);
    Picture a, b;
    a.px = readpng("a.png", &a.w, &a.h);
    b.px = readpng("b.png", &b.w, &b.h);
    ASSERT_EQ(a.w, b.w);
    EXPECT_TRUE(a.px == b.px);
  }
}

// A drag of the height handle: U's label stands by U's line; E2's above E1's, which stands by
// its line unless U's pushes them down, and each no more than a label's height off its line
// (the levels are 2 rows apart); at the file's height too.
TEST_F(Magnify, LabelsBesideTheirLinesAfterADrag) {
  for (const char* drag :
       {"", "press 740 50 move 740 80 release", "press 740 50 move 740 30 release",
        "press 740 50 move 740 65 release"}) {
    SCOPED_TRACE(drag);
    write_params(params({}));
    double uu = 0;
    ASSERT_EQ(runprog(std::string("get ") + drag + " png out.png", {[&uu] { uu = wellpar.uu; }}),
              0);
    Picture p;
    p.px = readpng("out.png", &p.w, &p.h);
    ld e1 = level(0, 0, uu, 1, 0.2, PI), e2 = level(1, 0, uu, 1, 0.2, PI);
    double t, b, t1, b1, t2, b2;
    ASSERT_TRUE(inkrows(p, 1, 8, 20, 180, 255, 255, 255, &t, &b));
    ASSERT_TRUE(inkrows(p, 1, 8, 20, 180, 255, 0, 0, &t1, &b1));
    ASSERT_TRUE(inkrows(p, 1, 8, 20, 180, 0, 255, 255, &t2, &b2));
    int yu = (int)(IY0E - uu * YSCP);
    EXPECT_NEAR((t + b) / 2, yu, 4) << "U at " << uu;
    EXPECT_LT(b, t2) << "U above E2";
    EXPECT_LT(b2, t1) << "E2 above E1";
    EXPECT_LE(fabs(row(e2) - (t2 + b2) / 2), 24 + 4);
    EXPECT_LE(fabs(row(e1) - (t1 + b1) / 2), 24 + 4);
    // Room for the three labels a label's height apart above E1's line.
    if (row(e1) - yu >= 48) EXPECT_NEAR((t1 + b1) / 2, row(e1), 4);
  }
}

// A well too shallow for an odd level: no E2 label beside a line that is not drawn, and E1's
// just below U's, whose line it almost shares.
TEST_F(Magnify, NoLabelForALevelNotDrawn) {
  write_params(params({{2, "0.6 0.5 0.2 0.2 0.5 0.5 0.59"}}));
  ASSERT_EQ(runprog("get png out.png"), 0);
  Picture p;
  p.px = readpng("out.png", &p.w, &p.h);
  ld e1 = level(0, 0, 0.6, 0.5, 0.2, PI);
  ASSERT_EQ(level(1, 0, 0.6, 0.5, 0.2, PI), (ld)0.6) << "no odd level below U";
  double t, b, t1, b1, t2, b2;
  ASSERT_TRUE(inkrows(p, 1, 8, 20, 180, 255, 255, 255, &t, &b));
  ASSERT_TRUE(inkrows(p, 1, 8, 20, 180, 255, 0, 0, &t1, &b1));
  EXPECT_FALSE(inkrows(p, 1, 8, 20, 180, 0, 255, 255, &t2, &b2));
  EXPECT_LT(b, t1) << "U above E1";
  EXPECT_LE(fabs(row(e1) - (t1 + b1) / 2), 24 + 4);
}

// What is said to someone who does not see the picture: the magnifier and its factor where
// it is drawn, and which chart stands beside the picture.
TEST_F(Magnify, DescriptionSaysTheMagnifierAndTheChart) {
  write_params(params({}));
  copy_shipped("ammonia");
  struct {
    const char* actions;
    bool magnified, cross;
  } cases[] = {{"get", false, false}, {"preset ammonia", true, false}, {"get key C", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.actions);
    jval said;
    double factor = 0;
    ASSERT_EQ(runprog(c.actions, {[&] {
                        said = jsonread(zarnpagesay(20));
                        factor = readout.magnify;
                      }}),
              0);
    std::string well = said["well"].s, lesson = said["lesson"].s;
    EXPECT_EQ(factor > 0, c.magnified);
    EXPECT_EQ(well.find(" magnifies them " + std::to_string((int)factor) + " times") !=
                  std::string::npos,
              c.magnified)
        << well;
    EXPECT_EQ(lesson.find("shows E1 and E2 against the bias") != std::string::npos, c.cross)
        << lesson;
    EXPECT_EQ(said["leads"]["chart"].s,
              c.cross ? "Chart of the levels against the bias" : "Splitting chart");
  }
}

} // namespace
