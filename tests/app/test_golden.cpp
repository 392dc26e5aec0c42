// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the default parameter file after "Get E and PSI" and during a run, against
// golden PNGs that were made with build/zarnshot and looked at.
#include <cstdlib>
#include <string>
#include <vector>

#include "pngread.h"
#include "runprog.h"
#include "scratch.h"

namespace {

class Golden : public Scratch,
               public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(Golden, PictureMatches) {
  std::string src = ZARN_SOURCE_DIR;
  std::filesystem::create_directories("datfil");
  std::filesystem::copy_file(src + "/datfil/zarn.beg", "datfil/zarn.beg");
  ASSERT_EQ(runprog(std::string(GetParam().second) + " png out.png"), 0);

  int w = 0, h = 0, gw = 0, gh = 0;
  auto got = readpng("out.png", &w, &h);
  auto want = readpng(src + "/tests/app/golden/" + GetParam().first, &gw, &gh);
  ASSERT_FALSE(want.empty()) << GetParam().first;
  ASSERT_EQ(w, 1007);
  ASSERT_EQ(h, 690);
  ASSERT_EQ(gw, w);
  ASSERT_EQ(gh, h);
  int differ = 0, first = -1;
  for (size_t i = 0; i < got.size(); i += 3)
    if (got[i] != want[i] || got[i + 1] != want[i + 1] || got[i + 2] != want[i + 2]) {
      if (first < 0) first = (int)(i / 3);
      ++differ;
    }
  EXPECT_EQ(differ, 0) << "first differing pixel at x=" << first % w << " y=" << first / w;
}

INSTANTIATE_TEST_SUITE_P(Pictures, Golden,
                         ::testing::Values(std::make_pair("get.png", "get"),
                                           std::make_pair("frame54.png", "get abort-at 55 run")));

// A file and what is done after its first solve, which must end in the state of that solve.
struct Again {
  std::vector<std::pair<int, std::string>> edits;
  const char* actions;
};

// Solving again, with a run between, or a drag of the height handle there and back, draws the
// picture of one solve: every label of the charts lies inside the area its chart erases, so none
// is left over from an earlier one. The second case's splitting chart goes down to 1e-14, whose
// labels reach furthest left.
class SolveAgain : public Scratch, public ::testing::WithParamInterface<Again> {};

TEST_P(SolveAgain, DrawsThePictureOfOne) {
  write_params(params(GetParam().edits));
  ASSERT_EQ(runprog("get png once.png"), 0);
  ASSERT_EQ(runprog(std::string("get ") + GetParam().actions + " png again.png"), 0);
  int w, h, gw, gh;
  auto once = readpng("once.png", &w, &h), again = readpng("again.png", &gw, &gh);
  ASSERT_FALSE(once.empty());
  ASSERT_EQ(once.size(), again.size());
  int first = -1;
  for (size_t i = 0; i < once.size() && first < 0; ++i)
    if (once[i] != again[i]) first = (int)(i / 3);
  EXPECT_EQ(first, -1) << "first differing pixel at x=" << first % w << " y=" << first / w;
}

INSTANTIATE_TEST_SUITE_P(Scratch, SolveAgain,
                         ::testing::Values(Again{{}, "abort-at 30 run get get"},
                                           Again{{{2, "100.0 1.0 0.2 1.5 2.0 2.0 2.5"},
                                                  {3, "150.0 0.5 60.0 45.0"},
                                                  {4, "3.14159265 5.0 1.0e-14"}},
                                                 "press 738 60 move 738 80 move 738 60 release"}));

} // namespace
