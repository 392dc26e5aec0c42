// The keyboard: the arrows against the drags they stand for, the keys that act during a run, and
// zarnshot's names of the keys and the events it places at the polls of a run.
#include <filesystem>
#include <sstream>

#include "pngread.h"
#include "runprog.h"
#include "scratch.h"

namespace {

// The trace and the picture of a run of the program, traced at level 7.
struct Outcome {
  std::vector<std::string> trace;
  std::vector<unsigned char> png;
};
Outcome outcome(const std::string& actions) {
  Scratch::write_params(params({{1, "7"}, {14, "7"}}));
  EXPECT_EQ(runprog(actions + " png out.png"), 0);
  int w, h;
  return {Scratch::read_lines("zarn.out"), readpng("out.png", &w, &h)};
}

class Keys : public Scratch {};

// Each key sequence leaves the same trace and picture as the pointer drag it stands for.
TEST_F(Keys, ArrowsGiveTheTraceAndPictureOfTheirDrag) {
  const char* pairs[][2] = {
      {"get key LEFT key LEFT", "get press 580 80 move 579 80 move 578 80 release"},
      {"get key SHIFT+RIGHT key LEFT", "get press 580 80 move 590 80 move 589 80 release"},
      {"get key UP key SHIFT+DOWN", "get press 740 50 move 740 49 move 740 59 release"},
      {"get key SHIFT+UP key SHIFT+UP key SHIFT+UP key SHIFT+UP",
       "get press 740 50 move 740 40 move 740 30 move 740 20 move 740 20 release"},
      {"get key SHIFT+LEFT key SHIFT+LEFT key SHIFT+LEFT key SHIFT+LEFT key DOWN",
       "get press 580 80 move 570 80 move 560 80 move 550 80 move 540 80 release press 740 50 "
       "move 740 51 release"},
      {"key ALT+G key ALT+E", "get reset"},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(p[0]);
    Outcome keys = outcome(p[0]), drag = outcome(p[1]);
    ASSERT_GT(keys.trace.size(), 1000u);
    EXPECT_EQ(keys.trace, drag.trace);
    ASSERT_FALSE(keys.png.empty());
    EXPECT_TRUE(keys.png == drag.png);
  }
}

// S at a poll of a run saves the frame on the window: the one of the step before, with its
// readout, as the picture after a press at that poll shows it.
TEST_F(Keys, SDuringARunSavesTheFrameOnTheWindow) {
  write_params(params({}));
  ASSERT_EQ(runprog("get at 55 key S at 120 key D run"), 0);
  EXPECT_EQ(tdstate.istp, plotpar.nstp) << "S and D do not end the run";
  ASSERT_EQ(runprog("get abort-at 55 run png want.png"), 0);
  int w, h, gw, gh;
  auto got = readpng("zarn-001.png", &w, &h), want = readpng("want.png", &gw, &gh);
  ASSERT_FALSE(got.empty());
  EXPECT_TRUE(got == want);
  EXPECT_TRUE(std::filesystem::exists("zarn-002.csv"));
}

// P at a poll of a run shows the panel from the next frame on, and again hides it.
TEST_F(Keys, PDuringARunShowsThePanel) {
  write_params(params({}));
  ASSERT_EQ(runprog("get at 20 key P abort-at 40 run"), 0);
  EXPECT_EQ(tdstate.kpanel, 1);
  ASSERT_EQ(runprog("get key P at 20 key P abort-at 40 run"), 0);
  EXPECT_EQ(tdstate.kpanel, 0);
}

// After the last step the readout says that Reset and Run show the run again, and a run chosen
// then says it again instead of doing nothing.
TEST_F(Keys, ARunAtItsLastStepSaysResetRewindsIt) {
  write_params(params({}));
  const char* const ended = "the run has reached its last step, 240: Reset and Run show it again; "
                            "- runs it slower, + faster, and a larger nstp (line 6 of the file) "
                            "longer";
  ASSERT_EQ(runprog("get run"), 0);
  EXPECT_STREQ(readout.note, ended);
  ASSERT_EQ(runprog("get run key S run"), 0);
  EXPECT_STREQ(readout.note, ended);
  EXPECT_EQ(headless_polls(), 240) << "the second run polls nothing";
}

} // namespace

namespace {

// zarnshot's words: the key names, the events of at, the lesson's actions, and what it refuses
// with status 2.
TEST(Script, KeyNamesAndEventsParse) {
  const struct {
    const char* actions;
    int rc;
  } cases[] = {
      {"key p", 0},         {"key ALT+g", 0},    {"key ctrl+shift+LEFT", 0},
      {"key Esc", 0},       {"at 3 close", 0},   {"at 1 release", 0},
      {"at 2 move 5 6", 0}, {"key", 2},          {"key F1", 0},
      {"key F2", 2},        {"key ?", 0},        {"key /", 0},
      {"key SHIFT+", 2},    {"key pp", 2},       {"at 5", 2},
      {"at 0 key S", 2},    {"at 5 png x", 2},   {"at 5 get", 2},
      {"abort-at x", 2},    {"at 4 press 1", 2}, {"preset gaas", 0},
      {"units ammonia", 0}, {"speed 0.5", 0},    {"key PLUS", 0},
      {"key -", 0},         {"key [", 0},        {"key ]", 0},
      {"split", 0},         {"preset", 2},       {"preset GaAs", 2},
      {"units mks", 2},     {"units", 2},        {"speed 0", 2},
      {"speed 2e6", 2},     {"speed x", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.actions);
    headless_reset();
    std::vector<std::string> words = {"zarnshot"};
    std::istringstream in(c.actions);
    for (std::string w; in >> w;) words.push_back(w);
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    testing::internal::CaptureStderr();
    EXPECT_EQ(zarnscript((int)argv.size(), argv.data()), c.rc);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.empty(), c.rc == 0) << err;
  }
  headless_reset();
}

} // namespace
