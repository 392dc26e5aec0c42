// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard: the arrows against the drags they stand for, the keys that act during a run, and
// zarnshot's names of the keys and the events it places at the polls of a run; zarnshot's table
// of actions against the README's list, and what it says of wrong words.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "pngread.h"
#include "runprog.h"
#include "scratch.h"
#include "zarnunits.h"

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

// zarnshot's actions turned into a script over a fresh window layer; its result, with what it
// wrote on stderr in err.
int script(const std::string& actions, std::string* err) {
  testing::internal::CaptureStderr();
  int rc = runscript(actions);
  *err = testing::internal::GetCapturedStderr();
  return rc;
}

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
    std::string err;
    EXPECT_EQ(script(c.actions, &err), c.rc);
    EXPECT_EQ(err.empty(), c.rc == 0) << err;
  }
  headless_reset();
}

// The actions the README lists under "Scripted pictures", as its table's first column writes
// them: each `name ARGS` in order.
std::vector<std::string> readme_actions(void) {
  std::ifstream in(std::string(ZARN_SOURCE_DIR) + "/README.md");
  std::vector<std::string> out;
  bool in_section = false, in_table = false;
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("## ", 0) == 0) in_section = l == "## Scripted pictures";
    if (!in_section) continue;
    if (l.rfind("| `", 0) != 0) {
      if (in_table) break;
      continue;
    }
    in_table = true;
    std::string cell = l.substr(1, l.find(" |", 1) - 1);
    for (size_t a = cell.find('`'); a != std::string::npos; a = cell.find('`', a)) {
      size_t b = cell.find('`', a + 1);
      out.push_back(cell.substr(a + 1, b - a - 1));
      a = b + 1;
    }
  }
  return out;
}

// zarnshot's table of actions is the README's list, in its order; the help gives each of them at
// the start of a row, and the usage line names them all.
TEST(Script, TheActionsAreTheReadmesList) {
  std::vector<std::string> table;
  for (int i = 0; !zarnshotaction(i).empty(); ++i) table.push_back(zarnshotaction(i));
  EXPECT_EQ(table, readme_actions());
  ASSERT_GE(table.size(), 19u);

  testing::internal::CaptureStdout();
  zarnshothelp();
  std::string help = testing::internal::GetCapturedStdout();
  for (const std::string& a : table) {
    SCOPED_TRACE(a);
    size_t at = help.find(a);
    ASSERT_NE(at, std::string::npos);
    // The first of a row follows its two blanks; the others the comma after the one before.
    EXPECT_TRUE(help.compare(at - 3, 3, "\n  ") == 0 || help.compare(at - 2, 2, ", ") == 0);
  }
  std::string err, all;
  EXPECT_EQ(script("bogus", &err), 2);
  for (const std::string& a : table) all += (all.empty() ? "" : ", ") + a;
  EXPECT_EQ(err, "zarnshot: unknown action: bogus\nusage: zarnshot ACTION...  (" + all + ")\n");
  headless_reset();
}

// The words a manual page sets in bold: the bold arguments of its .B, .BI, .IB, .BR and .RB
// lines ("quoted" as one), and the words after a \fB, in order.
static std::vector<std::string> manbold(const std::string& page) {
  std::ifstream in(std::string(ZARN_SOURCE_DIR) + "/packaging/" + page);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) {
    for (size_t at = l.find("\\fB"); at != std::string::npos; at = l.find("\\fB", at + 3)) {
      size_t e = l.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-", at + 3);
      out.push_back(l.substr(at + 3, e - at - 3));
    }
    std::string m = l.substr(0, l.find(' '));
    if (m != ".B" && m != ".BI" && m != ".IB" && m != ".BR" && m != ".RB") continue;
    std::vector<std::string> args;
    for (size_t i = m.size(); i < l.size();) {
      if (l[i] == ' ') {
        ++i;
      } else if (l[i] == '"') {
        size_t e = l.find('"', i + 1);
        args.push_back(l.substr(i + 1, e - i - 1));
        i = e == std::string::npos ? l.size() : e + 1;
      } else {
        size_t e = l.find(' ', i);
        args.push_back(l.substr(i, e - i));
        i = e == std::string::npos ? l.size() : e;
      }
    }
    bool first = m == ".B" || m == ".BI" || m == ".BR";
    for (size_t k = first ? 0 : 1; k < args.size(); k += m == ".B" ? 1 : 2) {
      std::string w = args[k];
      while (!w.empty() && (w.back() == ',' || w.back() == '.')) w.pop_back();
      out.push_back(w);
    }
  }
  return out;
}

// The manual pages name in bold every action of zarnshot's table and every preset of the
// program's table, and the user's README names each preset: none is added without its manual.
TEST(Script, TheManualPagesNameEveryActionAndPreset) {
  std::vector<std::string> shot = manbold("zarnshot.1.in"), zarn = manbold("zarn.1.in");
  auto has = [](const std::vector<std::string>& v, const std::string& w) {
    return std::find(v.begin(), v.end(), w) != v.end();
  };
  for (int i = 0; !zarnshotaction(i).empty(); ++i) {
    std::string a = zarnshotaction(i);
    EXPECT_TRUE(has(shot, a.substr(0, a.find(' ')))) << a;
  }
  std::ifstream in(std::string(ZARN_SOURCE_DIR) + "/packaging/README");
  std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int n = 0;
  for (const char* p; (p = zarnpresetname(n)); ++n) {
    EXPECT_TRUE(has(shot, p)) << p;
    EXPECT_TRUE(has(zarn, p)) << p;
    EXPECT_NE(readme.find(p), std::string::npos) << p;
  }
  EXPECT_GE(n, 3);
}

// A wrong word is told on stderr: what is missing or bad after which action (the names zarnshot
// knows given where a name is wrong), then the usage line.
TEST(Script, AWrongWordIsToldWithTheActionItFollows) {
  const struct {
    const char* actions;
    const char* told;
  } cases[] = {
      {"get bogus", "unknown action: bogus"},
      {"preset GaAs", "missing or unknown preset (electron, gaas, ammonia) after: preset"},
      {"units", "missing or unknown unit system (model, electron, gaas, ammonia) after: units"},
      {"at 5 get", "not an event after at: get"},
      {"at 5 nothing", "not an event after at: nothing"},
      {"at 2", "missing event after: at"},
      {"at 2 key", "missing or bad key after: key"},
      {"abort-at 0", "missing or bad count after: abort-at"},
      {"get move 1 y", "missing or bad coordinates after: move"},
      {"scale 4.5", "missing or bad scale (0.5 to 4) after: scale"},
      {"speed 1/2", "missing or bad speed (1/64 to 2^20) after: speed"},
      {"png", "missing file name after: png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.actions);
    std::string err;
    EXPECT_EQ(script(c.actions, &err), 2);
    EXPECT_EQ(err.substr(0, err.find('\n')), std::string("zarnshot: ") + c.told);
    EXPECT_EQ(err.find("\nusage: zarnshot ACTION...  (get, "), err.find('\n'));
  }
  headless_reset();
}

} // namespace
