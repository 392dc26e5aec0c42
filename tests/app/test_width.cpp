// SPDX-License-Identifier: GPL-3.0-or-later
// The well width in the window: [ and ] step w by a pixel's worth (ten with Shift) between its
// clamps, solving and drawing as a drag step does, and the splitting chart follows; zarnshot's
// split prints the chart's points.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../solver/levels.h"
#include "pngread.h"
#include "runprog.h"
#include "scratch.h"
#include "zarnmap.h"

namespace {

class Width : public Scratch {};

// The trace of the last solve: from its first line, without the command's own lines.
std::vector<std::string> lastsolve(const std::vector<std::string>& trace) {
  size_t k = trace.size();
  while (k > 0 && trace[k - 1].rfind("ZARNEPS start kprlv", 0) != 0) --k;
  std::vector<std::string> out;
  for (k = k ? k - 1 : 0; k < trace.size(); ++k)
    if (trace[k].rfind("ZARNMN", 0) != 0) out.push_back(trace[k]);
  return out;
}

// The picture at the end of the actions, for the file with the edits.
std::vector<uint8_t> picture(const std::vector<std::pair<int, std::string>>& edits,
                             const std::string& actions) {
  Scratch::write_params(params(edits));
  EXPECT_EQ(runprog(actions + " png out.png"), 0);
  int w, h;
  return readpng("out.png", &w, &h);
}

// A step is the solve of the stepped shape: its picture and trace are those of a file that gives
// that width, s and U as they were, the chart over the new width's range.
TEST_F(Width, AStepIsTheSolveOfTheSteppedShape) {
  const struct {
    const char* keys;
    int pixels; // the width's change
  } cases[] = {{"key ]", 1}, {"key [", -1}, {"key SHIFT+]", 10}, {"key SHIFT+[ key ]", -9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    auto got = picture({{1, "7"}, {14, "7"}}, std::string("get ") + c.keys);
    auto trace = read_lines("zarn.out");
    double ww = 1.0 + c.pixels / 150.0;
    EXPECT_NEAR(wellpar.ww, ww, 1e-14);
    EXPECT_EQ(wellpar.ss, 0.2);
    EXPECT_EQ(wellpar.uu, 10.0);
    EXPECT_EQ(eigsol.ww, wellpar.ww);
    double s0, s1;
    zarnwrange(wellpar.ww, &s0, &s1);
    EXPECT_EQ(readout.splitss[0], s0);
    EXPECT_NEAR(readout.splitss[NSPLIT - 1], s1, 1e-12);
    char line[120];
    snprintf(line, sizeof line, "10.0 %.17g 0.2 1.5 2.0 2.0 2.5", wellpar.ww);
    auto want = picture({{1, "7"}, {2, line}, {14, "7"}}, "get");
    ASSERT_FALSE(got.empty());
    EXPECT_TRUE(got == want);
    // The trace of the step is that of the solve of the file's shape.
    auto steptrace = lastsolve(trace), gettrace = lastsolve(read_lines("zarn.out"));
    EXPECT_GT(steptrace.size(), 100u);
    EXPECT_TRUE(steptrace == gettrace);
  }
}

// The clamps: the width grows until the outer walls reach the width handle's right clamp and
// shrinks to one pixel, never past either, and a well already beyond a clamp only steps back
// towards it; nothing before the first solve.
TEST_F(Width, Clamps) {
  const double wmax = 320.0 / 150 - 0.2, pix = 1.0 / 150;
  std::string wider, narrower;
  for (int i = 0; i < 16; ++i) wider += " key SHIFT+]", narrower += " key SHIFT+[";
  const struct {
    const char* name;
    const char* line2;
    std::string actions;
    double ww;
  } cases[] = {
      {"widest", nullptr, "get" + wider, wmax},
      {"widest, then a pixel less", nullptr, "get" + wider + " key [", wmax - pix},
      {"narrowest", nullptr, "get" + narrower, pix},
      {"narrowest, then a pixel more", nullptr, "get" + narrower + " key ]", 2 * pix},
      {"a file's well beyond the clamp does not grow", "10.0 2.5 0.2 1.5 2.0 2.0 2.5",
       "get key SHIFT+]", 2.5},
      {"and steps back a pixel", "10.0 2.5 0.2 1.5 2.0 2.0 2.5", "get key [", 2.5 - pix},
      {"a file's well below a pixel does not shrink", "10.0 0.004 0.2 1.5 2.0 2.0 2.5", "get key [",
       0.004},
      {"before the first solve", nullptr, "key ] key SHIFT+[", 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<int, std::string>> edits;
    if (c.line2) edits.push_back({2, c.line2});
    write_params(params(edits));
    ASSERT_EQ(runprog(c.actions), 0);
    EXPECT_NEAR(wellpar.ww, c.ww, 1e-12);
    EXPECT_EQ(wellpar.ss, c.ww ? 0.2 : 0.0);
    if (c.ww > 0 && c.ww <= wmax + 1e-12) {
      EXPECT_LE(zarnxpix(wellpar.ss + wellpar.ww), 400 + 320 + 1e-9) << "outer wall inside";
      EXPECT_GE(zarnxpix(-wellpar.ss - wellpar.ww), 400 - 320 - 1e-9);
    }
  }
}

// During a run [ and ] wait for its end, as the arrows do, and then step the width.
TEST_F(Width, KeysWaitForTheEndOfARun) {
  write_params(params({}));
  ASSERT_EQ(runprog("get at 30 key ] run"), 0);
  EXPECT_NEAR(wellpar.ww, 1 + 1.0 / 150, 1e-14);
  EXPECT_EQ(tdstate.istp, 0) << "the step's solve rewound the animation after the run";
}

// The printed fields of a line of zarnshot split, s,dE,law.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> f;
  std::istringstream in(line);
  for (std::string x; std::getline(in, x, ',');) f.push_back(x);
  if (!line.empty() && line.back() == ',') f.push_back("");
  return f;
}

// zarnshot split: the chart's points as s,dE,law, then the lines under the chart; the points
// follow a width step. s has all its digits, dE the digits its uncertainty leaves and lies within
// that of the splitting found here; a bound as "<b", above the splitting; nothing without a level.
TEST_F(Width, SplitPrintsTheChartsPoints) {
  const struct {
    const char* line2;
    const char* keys;
    int exact, bounds, none; // at least
  } cases[] = {{nullptr, "", NSPLIT, 0, 0},
               {nullptr, " key SHIFT+[", NSPLIT, 0, 0},
               {"400 1.0 0.2 0 0 0 0", "", 4, 8, 0},
               {"0.5 1.0 0.2 0 0 0 0", "", 8, 0, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.line2 ? c.line2 : "") << c.keys);
    write_params(c.line2 ? params({{2, c.line2}}) : params({}));
    testing::internal::CaptureStdout();
    ASSERT_EQ(runprog(std::string("get") + c.keys + " split"), 0);
    std::istringstream out(testing::internal::GetCapturedStdout());
    std::string line;
    int exact = 0, bounds = 0, none = 0;
    long double pi = wellpar.pi, uu = wellpar.uu, ww = wellpar.ww;
    for (int i = 0; i < NSPLIT; ++i) {
      ASSERT_TRUE(std::getline(out, line)) << i;
      auto f = fields(line);
      ASSERT_EQ(f.size(), 3u) << line;
      double s = strtod(f[0].c_str(), nullptr), law = strtod(f[2].c_str(), nullptr);
      EXPECT_EQ(s, readout.splitss[i]) << line;
      EXPECT_NEAR(law, readout.splitlaw[i], 1e-9 * law) << i;
      EXPECT_EQ(readout.splitlaw[i], zarnlaw(wellpar.uu, wellpar.ww, s, nullptr, nullptr)) << i;
      long double e2 = level(1, 0, uu, ww, s, pi), d = e2 - level(0, 0, uu, ww, s, pi);
      EXPECT_EQ(f[1].empty(), e2 >= uu) << "nothing where the odd level is missing: " << line;
      if (f[1].empty()) {
        ++none;
        EXPECT_TRUE(std::isnan(readout.splitde[i]) && std::isnan(readout.splitub[i])) << line;
      } else if (f[1][0] == '<') {
        ++bounds;
        double b = strtod(f[1].c_str() + 1, nullptr);
        EXPECT_EQ(b, readout.splitub[i]) << line;
        EXPECT_GT(b, d) << line;
        EXPECT_LT(d, 1e-11 * e2) << "a bound only where the doubles cannot resolve it: " << line;
      } else {
        ++exact;
        EXPECT_GT(d, 1e-13 * e2) << "exact only where the doubles can resolve it: " << line;
        double de = strtod(f[1].c_str(), nullptr), u = readout.splitdu[i];
        // To the place of u's leading digit: rounded by at most half a unit there.
        double half = 0.5 * pow(10.0, floor(log10(u)));
        EXPECT_LE(fabs(de - readout.splitde[i]), half * (1 + 1e-9)) << line;
        EXPECT_LE(fabsl(de - d), u + half) << line;
        EXPECT_LE(f[1].size(), 16u) << "ten digits at most: " << line;
      }
    }
    EXPECT_GE(exact, c.exact);
    EXPECT_GE(bounds, c.bounds);
    EXPECT_GE(none, c.none);
    double s0, s1;
    zarnwrange(wellpar.ww, &s0, &s1);
    EXPECT_EQ(readout.splitss[0], s0);
    for (const char* say : readout.splitsay) {
      if (!say[0]) continue;
      ASSERT_TRUE(std::getline(out, line));
      EXPECT_EQ(line, say);
    }
    EXPECT_EQ(line, readout.splitsay[1]);
    EXPECT_TRUE(line.starts_with("dE halves every ")) << line;
    EXPECT_FALSE(std::getline(out, line)) << line;
  }
}

} // namespace
