// The well width in the window: [ and ] step w by a pixel's worth (ten with Shift) between its
// clamps, solving and drawing as a drag step does, and the splitting chart follows; zarnshot's
// split prints the chart's points.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "pngread.h"
#include "runprog.h"
#include "scratch.h"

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
    EXPECT_EQ(readout.ww, wellpar.ww);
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

// zarnshot split: the chart's points as s,dE,law, then the lines under the chart; the points
// follow a width step.
TEST_F(Width, SplitPrintsTheChartsPoints) {
  write_params(params({}));
  for (const char* keys : {"", " key SHIFT+["}) {
    SCOPED_TRACE(keys);
    testing::internal::CaptureStdout();
    ASSERT_EQ(runprog(std::string("get") + keys + " split"), 0);
    std::istringstream out(testing::internal::GetCapturedStdout());
    std::string line;
    for (int i = 0; i < NSPLIT; ++i) {
      ASSERT_TRUE(std::getline(out, line)) << i;
      double s, de, law;
      ASSERT_EQ(sscanf(line.c_str(), "%lf,%lf,%lf", &s, &de, &law), 3) << line;
      EXPECT_NEAR(s, readout.splitss[i], 1e-9 * s) << i;
      EXPECT_NEAR(de, readout.splitde[i], 1e-9 * de) << i;
      EXPECT_NEAR(law, readout.splitlaw[i], 1e-9 * law) << i;
      EXPECT_EQ(readout.splitlaw[i],
                zarnlaw(wellpar.uu, wellpar.ww, readout.splitss[i], nullptr, nullptr))
          << i;
    }
    double s0, s1;
    zarnwrange(wellpar.ww, &s0, &s1);
    EXPECT_NEAR(readout.splitss[0], s0, 1e-15);
    ASSERT_TRUE(std::getline(out, line));
    EXPECT_EQ(line, readout.splitsay[0]);
    EXPECT_TRUE(line.starts_with("law ")) << line;
    ASSERT_TRUE(std::getline(out, line));
    EXPECT_EQ(line, readout.splitsay[1]);
    EXPECT_TRUE(line.starts_with("dE halves every ")) << line;
    EXPECT_FALSE(std::getline(out, line)) << line;
  }
  // A point the chart leaves out has no dE.
  write_params(params({{4, "3.14159265 5.0 1.0e-3"}}));
  testing::internal::CaptureStdout();
  ASSERT_EQ(runprog("get split"), 0);
  std::string all = testing::internal::GetCapturedStdout();
  EXPECT_NE(all.find(",,"), std::string::npos) << all;
}

} // namespace
