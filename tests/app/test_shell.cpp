// SPDX-License-Identifier: GPL-3.0-or-later
// Commands, animation runs and drag steps of the whole program, headless, as zarnshot drives it.
#include <cmath>
#include <cstdlib>

#include "pngread.h"
#include "runprog.h"
#include "scratch.h"

namespace {

// NaN marks a value as open because 0 is itself an expected result, as in the rows that never
// solve. NaN never equals itself, so Sequence has to ask std::isnan instead of comparing.
const double any = NAN;

// One case: a parameter file, the actions run on it and the state they must leave. The rows fill
// the fields by position, so a field added in the middle would shift the values behind it.
struct Row {
  const char* name;
  // Each pair is a line number of the parameter file and the text that replaces that line, as {6,
  // "0 5 2 180 10"} for a run without steps. An empty list keeps the default file.
  std::vector<std::pair<int, std::string>> edits;
  // Words carried out from left to right. "at N" and "abort-at N" stand before the run they act
  // on, because they take effect at poll N of that run.
  const char* actions;
  int istp, polls; // step counter and button polls at the end (-1: not checked)
  double uu, ss;   // working shape at the end (NaN: not checked)
  int kdrag;       // drag mode at the end (-1: not checked)
};

// Pixels turn into shapes so: the default width handle is centred at x = 400 + 150 (1 + 0.2) =
// 580, and a move to 620 leaves ss = 220 / 150 - 1. The height handle is centred at y = 110 - 6 *
// 10 = 50; a move to 5 would make 105 pixels, which the clamp cuts to 80, so uu = 80 / 6. In the
// resumed run polls is 203 = 240 - 37: polls are counted afresh for a run that has steps left,
// while the step counter carries on.
const Row rows[] = {
    {"no steps per run", {{6, "0 5 2 180 10"}}, "get run", 0, 0, any, any, -1},
    {"complete run", {}, "get run", 240, 240, any, any, -1},
    {"run after a complete run draws nothing", {}, "get run run", 240, 240, any, any, -1},
    {"press at step 37 ends the run there", {}, "get abort-at 37 run", 37, 37, any, any, -1},
    {"resumed run starts after the interrupted step",
     {},
     "get abort-at 37 run abort-at 999 run",
     240,
     203,
     any,
     any,
     -1},
    {"stop with no run changes nothing", {}, "get stop run", 240, 240, any, any, -1},
    {"a solve rewinds the animation", {}, "get run reset", 0, 240, any, any, -1},
    {"reset first solves nothing", {}, "reset", 0, 0, 0, 0, -1},
    {"reset first makes no boxes to drag", {}, "reset press 400 110 move 500 110", 0, 0, 0, 0, 0},
    {"presses select nothing before a solve", {}, "press 580 80 move 620 80", 0, 0, 0, 0, 0},
    {"width drag", {}, "get press 580 80 move 620 80", 0, 0, 10, 220.0 / 150 - 1, 1},
    {"width drag rewinds the animation",
     {},
     "get run press 580 80 move 620 80",
     0,
     240,
     10,
     any,
     1},
    {"get after a drag brings back the file's shape",
     {},
     "get press 580 80 move 620 80 get",
     0,
     0,
     10,
     0.2,
     1},
    {"reset after a drag solves the dragged shape",
     {},
     "get press 580 80 move 620 80 reset",
     0,
     0,
     10,
     220.0 / 150 - 1,
     1},
    {"vertical moves do not move the width handle",
     {},
     "get press 580 80 move 580 40",
     0,
     0,
     10,
     0.2,
     1},
    {"height drag clamped to 80 pixels", {}, "get press 740 50 move 740 5", 0, 0, 80.0 / 6, 0.2, 2},
    {"height drag clamped to 20 pixels",
     {},
     "get press 740 50 move 740 100",
     0,
     0,
     20.0 / 6,
     0.2,
     2},
    {"horizontal moves do not move the height handle",
     {},
     "get press 740 50 move 700 50",
     0,
     0,
     10,
     0.2,
     2},
    {"width drag below the lower clamp",
     {{3, "10.0 6.0 60.0 45.0"}},
     "get press 412 80 move 300 80",
     0,
     0,
     10,
     12.0 / 10 - 1,
     1},
    {"lower clamp with ww*xsc = 10.5",
     {{2, "10.0 1.05 0.2 1.5 2.0 2.0 2.5"}, {3, "10.0 6.0 60.0 45.0"}},
     "get press 412 80 move 300 80",
     0,
     0,
     10,
     12.0 / 10 - 1.05,
     1},
    {"width drag beyond the upper clamp",
     {},
     "get press 580 80 move 1000 80",
     0,
     0,
     10,
     320.0 / 150 - 1,
     1},
    {"a press on a box's right edge is outside",
     {},
     "get press 585 80 move 620 80",
     0,
     0,
     10,
     0.2,
     0},
    {"a press on a box's bottom edge is outside",
     {},
     "get press 580 85 move 620 80",
     0,
     0,
     10,
     0.2,
     0},
    {"where the boxes overlap the height handle wins",
     {{6, "200 300 2 180 10"}},
     "get press 600 60",
     0,
     0,
     10,
     0.2,
     2},
    {"a press elsewhere keeps the handle",
     {},
     "get press 580 80 release press 100 300 move 650 300",
     0,
     0,
     10,
     250.0 / 150 - 1,
     1},
    {"moves without the button do nothing",
     {},
     "get press 580 80 release move 650 80",
     0,
     0,
     10,
     0.2,
     1},
    {"a drag that leaves the window stops", {}, "get press 580 80 move 2000 80", 0, 0, 10, 0.2, 1},
    // A refused scale draws no handle: the press selects none and the move changes nothing.
    {"zero xsc draws no width handle to drag",
     {{3, "0 6.0 60.0 45.0"}},
     "get press 400 80 move 450 80",
     0,
     0,
     10,
     0.2,
     0},
    {"zero yscp draws no height handle to drag",
     {{3, "150.0 0 60.0 45.0"}},
     "get press 740 110 move 740 60",
     0,
     0,
     10,
     0.2,
     0},
    {"quit", {}, "get quit", 0, 0, 10, 0.2, -1},
    // What ends a run, at its poll: any press since the last poll, Esc, a request to close.
    {"a quick press between two polls ends the run",
     {},
     "get at 30 press 100 300 at 30 release run",
     30,
     30,
     any,
     any,
     -1},
    {"a held press ends the run", {}, "get at 30 press 100 300 run", 30, 30, any, any, -1},
    {"a press in the menu bar ends the run",
     {},
     "get at 30 press 600 -10 run",
     30,
     30,
     any,
     any,
     -1},
    {"Esc ends the run", {}, "get at 30 key ESC run", 30, 30, any, any, -1},
    {"a close request ends the run", {}, "get at 30 close run", 30, 30, any, any, -1},
    {"a release alone does not end the run",
     {},
     "get press 100 300 at 30 release run",
     240,
     240,
     any,
     any,
     -1},
    {"a button held since before the run does not end it",
     {},
     "get press 100 300 run",
     240,
     240,
     any,
     any,
     -1},
    {"other keys wait for the end of the run",
     {},
     "get at 30 key LEFT run",
     0,
     240,
     10,
     179.0 / 150 - 1,
     -1},
    // The press that ends a run drags nothing until its release; a later press does.
    {"the moves of the press that ended a run drag nothing",
     {},
     "get press 580 80 release at 30 press 580 80 run move 620 80",
     30,
     30,
     10,
     0.2,
     1},
    {"nor does the press that ended it on a handle",
     {},
     "get at 30 press 740 50 run move 740 70",
     30,
     30,
     10,
     0.2,
     0},
    {"a later press drags again",
     {},
     "get press 580 80 release at 30 press 580 80 run release press 300 300 move 620 80",
     0,
     30,
     10,
     220.0 / 150 - 1,
     1},
    {"nor after a move without the button that came before it",
     {},
     "get press 740 50 release at 30 move 740 50 at 30 press 740 50 run move 740 52 release",
     30,
     30,
     10,
     0.2,
     2},
    // The menu's keys during a run, at its next poll: each ends it and is then carried out,
    // but Alt+R, which does nothing.
    {"Alt+S ends the run", {}, "get at 30 key ALT+S run", 30, 30, any, any, -1},
    {"Alt+Q ends the run and quits", {}, "get at 30 key ALT+Q run reset", 30, 30, any, any, -1},
    {"Alt+G ends the run and restores the shape",
     {},
     "get press 580 80 move 620 80 release at 30 key ALT+G run",
     0,
     30,
     10,
     0.2,
     1},
    {"Alt+E ends the run and rewinds it", {}, "get at 30 key ALT+E run", 0, 30, any, any, -1},
    {"Alt+R during a run does nothing",
     {},
     "get at 30 key ALT+R abort-at 50 run",
     50,
     50,
     any,
     any,
     -1},
    // The arrows drag the handles by a pixel, ten with Shift, within the same clamps.
    {"Left moves the width handle one pixel", {}, "get key LEFT", 0, 0, 10, 179.0 / 150 - 1, -1},
    {"Shift+Right moves it ten", {}, "get key SHIFT+RIGHT", 0, 0, 10, 190.0 / 150 - 1, -1},
    {"Up raises the height one pixel", {}, "get key UP", 0, 0, 61.0 / 6, 0.2, -1},
    {"Shift+Up stops at the clamp",
     {},
     "get key SHIFT+UP key SHIFT+UP key SHIFT+UP key SHIFT+UP",
     0,
     0,
     80.0 / 6,
     0.2,
     -1},
    {"arrows before the first solve do nothing", {}, "key LEFT key UP", 0, 0, 0, 0, 0},
    // The menu's mnemonics choose its commands; a letter without Alt does not.
    {"Alt+G and Alt+R", {}, "key ALT+G key ALT+R", 240, 240, 10, 0.2, -1},
    {"Alt+E resets the dragged shape",
     {},
     "key ALT+G key LEFT key ALT+E",
     0,
     0,
     10,
     179.0 / 150 - 1,
     -1},
    {"G without Alt does nothing", {}, "key G", 0, 0, 0, 0, -1},
};

class Shell : public Scratch, public ::testing::WithParamInterface<Row> {};

// The checks read the program's globals after runprog has returned, so they see the state the last
// action left. They are EXPECTs, so one run of a row reports each field that is off.
TEST_P(Shell, Sequence) {
  const Row& r = GetParam();
  // The file has to be in place before runprog, since the program reads its shape from it.
  write_params(params(r.edits));
  EXPECT_EQ(runprog(r.actions), 0);
  // fpout must be null again however the row ended the program, by quit or Alt+Q as well.
  EXPECT_EQ(fpout, nullptr);
  if (r.istp >= 0) {
    EXPECT_EQ(tdstate.istp, r.istp);
  }
  if (r.polls >= 0) {
    EXPECT_EQ(headless_polls(), r.polls);
  }
  // Without this guard an open value would fail, because no number is near NaN.
  if (!std::isnan(r.uu)) {
    // Near, not equal: the table's quotients, such as 61.0 / 6, may differ from the program's own
    // arithmetic in the last bits.
    EXPECT_NEAR(wellpar.uu, r.uu, 1e-12);
  }
  if (!std::isnan(r.ss)) {
    EXPECT_NEAR(wellpar.ss, r.ss, 1e-12);
  }
  // In the table 1 is a drag of the width handle, 2 of the height handle and 0 none; 0 is checked
  // too, so -1 stands for open.
  if (r.kdrag >= 0) {
    EXPECT_EQ(dragstate.kdrag, r.kdrag);
  }
}

// googletest accepts letters, digits and underscores in these names and needs them to differ, so
// two rows must not become alike once their other characters are replaced. "Alt+G and Alt+R"
// becomes Alt_G_and_Alt_R.
INSTANTIATE_TEST_SUITE_P(Table, Shell, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<Row>& i) {
                           std::string n = i.param.name;
                           // The cast to unsigned char below matters because isalnum is undefined
                           // for negative values other than EOF, which a plain char can hold.
                           for (char& c : n)
                             if (!isalnum((unsigned char)c)) c = '_';
                           return n;
                         });

// Holds the cases that do not fit a Row: they read back the trace, pictures or CSV files, or
// compare several runs within one test.
class ShellTrace : public Scratch {};

TEST_F(ShellTrace, GetIsTracedAroundTheSolve) {
  write_params(params({{1, "7"}, {14, "7"}}));
  ASSERT_EQ(runprog("get"), 0);
  auto lines = read_lines("zarn.out");
  // 0 stands for "not found", so the line looked for as before must not be the first of the trace;
  // the ASSERT_GT below relies on that.
  size_t before = 0, start = 0, after = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "ZARNMN before call zarneps: uu,ww,ss= 10.000000 1.000000 0.200000") before = i;
    if (lines[i] == "ZARNEPS start kprlv= 7") start = i;
    if (lines[i] == "ZARNMN after call zarneps") after = i;
  }
  ASSERT_GT(before, 0u);
  // Directly after: nothing may be traced between the call and the solver's first line.
  EXPECT_EQ(start, before + 1);
  // Fatal, because it also ensures after is at least 1, which lines[after - 1] needs.
  ASSERT_GT(after, start);
  // rfind with position 0 tests for a prefix, so the numbers behind it are left open.
  EXPECT_EQ(lines[after - 1].rfind("ZARNEPS ie,i,xx,psi2= 1 179 ", 0), 0u) << lines[after - 1];
  EXPECT_EQ(after, lines.size() - 1);
}

TEST_F(ShellTrace, AfterGetTheWidthHandleCentreIsTheLastX) {
  write_params(params({}));
  ASSERT_EQ(runprog("get"), 0);
  // 580 = 400 + 150 (1 + 0.2), the x at which the table's width drags press.
  EXPECT_EQ(dragstate.ixlast, 580);
  EXPECT_EQ(tdstate.irun, 0);
  ASSERT_EQ(runprog("get run stop"), 0);
  EXPECT_EQ(tdstate.irun, 0);
  // A stop given before the run must not hold it back: the run still goes through and leaves irun
  // at 1.
  ASSERT_EQ(runprog("get stop run"), 0);
  EXPECT_EQ(tdstate.irun, 1);
}

TEST_F(ShellTrace, PanelKeyTogglesThePanel) {
  write_params(params({}));
  ASSERT_EQ(runprog("key p"), 0);
  EXPECT_EQ(tdstate.kpanel, 1);
  // The run before left kpanel at 1, so two toggles end at 0 only if runprog starts the program
  // afresh.
  ASSERT_EQ(runprog("key P key P"), 0);
  EXPECT_EQ(tdstate.kpanel, 0);
}

TEST_F(ShellTrace, HidingThePanelDrawsTheWaveFunctionsAgain) {
  write_params(params({}));
  // Pictures: the same runs without the panel, with it, and with it shown and hidden between
  // two parts of a run; hiding it must neither solve again nor restart the chart.
  const char* runs[][2] = {
      {"plain.png", "get abort-at 10 run png plain.png abort-at 999 run png plain2.png"},
      {"panel.png", "get key P abort-at 10 run png panel.png"},
      {"hidden.png", "get abort-at 10 run key P png shown.png key P png hidden.png abort-at 999 "
                     "run png hidden2.png"},
  };
  // abort-at 999 lies beyond the 240 steps of the default file, so those runs go to their end.
  for (auto& r : runs) ASSERT_EQ(runprog(r[1]), 0) << r[1];
  EXPECT_EQ(frame.step, plotpar.nstp);
  int w, h;
  auto plain = readpng("plain.png", &w, &h), plain2 = readpng("plain2.png", &w, &h);
  // Two pictures that both failed to load would compare equal, so the one the others are held
  // against must have pixels.
  ASSERT_FALSE(plain.empty());
  // The comparison stands inside EXPECT_TRUE so that a failure does not print whole pixel arrays.
  EXPECT_TRUE(readpng("panel.png", &w, &h) != plain) << "the panel was drawn during the run";
  EXPECT_TRUE(readpng("shown.png", &w, &h) == readpng("panel.png", &w, &h))
      << "P after a run draws the panel of the frame on the window at once";
  EXPECT_TRUE(readpng("hidden.png", &w, &h) == plain) << "hiding it restores the picture";
  EXPECT_TRUE(readpng("hidden2.png", &w, &h) == plain2) << "and the run goes on as without it";
}

TEST_F(ShellTrace, PanelKeysDoNotSolve) {
  write_params(params({{1, "7"}, {14, "7"}}));
  ASSERT_EQ(runprog("get key P key P key P key P"), 0);
  int solves = 0;
  // Each matching line adds 1; the single get accounts for one solve, so the four P keys must add
  // none.
  for (const auto& l : read_lines("zarn.out")) solves += l == "ZARNEPS start kprlv= 7";
  EXPECT_EQ(solves, 1);
}

TEST_F(ShellTrace, ReadoutShowsTheStepOnTheWindow) {
  write_params(params({}));
  ASSERT_EQ(runprog("get abort-at 10 run"), 0);
  EXPECT_EQ(tdstate.istp, 10);
  // The counter has already moved on to step 10 when the poll interrupts it, so the last frame
  // drawn is that of step 9. With abort-at 1 none is drawn and the step is 0.
  EXPECT_EQ(frame.step, 9) << "the interrupted step has no frame";
  ASSERT_EQ(runprog("get abort-at 1 run"), 0);
  EXPECT_EQ(frame.step, 0);
  ASSERT_EQ(runprog("get run reset"), 0);
  EXPECT_EQ(frame.step, 0) << "a solve takes the frame away";
}

TEST_F(ShellTrace, ExportBeforeASolveWritesNothing) {
  write_params(params({}));
  ASSERT_EQ(runprog("key S key D"), 0);
  EXPECT_STREQ(readout.note, "nothing to save yet: choose Get E and PSI first");
  EXPECT_FALSE(std::filesystem::exists("zarn-001.png"));
  EXPECT_FALSE(std::filesystem::exists("zarn-001.csv"));
}

TEST_F(ShellTrace, ExportNumbersTheFilesAndWritesTheRows) {
  write_params(params({}));
  // Both kinds of file share one sequence of numbers: S writes 001 as a picture, D 002 as a CSV,
  // and the lower-case s 003. same.png is taken first, from the same window, to compare with 001.
  ASSERT_EQ(runprog("get png same.png key S key D key s"), 0);
  EXPECT_STREQ(readout.note, "wrote zarn-003.png");
  int w = 0, h = 0, sw = 0, sh = 0;
  auto saved = readpng("zarn-001.png", &w, &h);
  auto same = readpng("same.png", &sw, &sh);
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(w, 1007);
  EXPECT_EQ(h, 690);
  EXPECT_TRUE(saved == same) << "the saved picture is the client area";
  EXPECT_TRUE(std::filesystem::exists("zarn-003.png"));

  auto lines = read_lines("zarn-002.csv");
  size_t k = 0;
  while (k < lines.size() && lines[k][0] == '#') ++k;
  ASSERT_GE(k, 3u) << "a header of comment lines";
  EXPECT_NE(lines[1].find("U = 10"), std::string::npos) << lines[1];
  ASSERT_LT(k, lines.size());
  EXPECT_EQ(lines[k++], "x,psi1,psi2,psi1^2,psi2^2");
  // 359 = 179 + 1 + 179: the samples 1 to 179 on either side and the centre once.
  ASSERT_EQ(lines.size() - k, 359u);
  for (int j = 0; j < 359; ++j) {
    // Rows run from left to right: j = 0 is sample 179 on the left, j = 178 sample 1 on the left,
    // j = 179 the centre and j = 358 sample 179 on the right.
    int side = j < 179 ? -1 : 1, i = side < 0 ? 179 - j : j - 179;
    double x, p1, p2, q1, q2;
    // Fatal, since a short row would leave some of the five numbers unset for the checks below.
    ASSERT_EQ(sscanf(lines[k + j].c_str(), "%lf,%lf,%lf,%lf,%lf", &x, &p1, &p2, &q1, &q2), 5);
    EXPECT_NEAR(x, side * i * 2 / 150.0, 1e-11) << j; // twelve significant digits
    EXPECT_NEAR(p1, eigsol.psi1[i], 1e-11) << j;
    // The solution holds one half of each function; psi2 is odd, so its sign turns on the left,
    // while psi1 is even and keeps it.
    EXPECT_NEAR(p2, side * eigsol.psi2[i], 1e-11) << j;
    EXPECT_NEAR(q1, eigsol.psi1[i] * eigsol.psi1[i], 1e-11) << j;
    EXPECT_NEAR(q2, eigsol.psi2[i] * eigsol.psi2[i], 1e-11) << j;
  }
}

// A name that looks free when the number is chosen but is taken at the open, as a file made
// meanwhile would take it: a dangling link, which an exclusive open does not follow. The export
// takes the next free number, and nothing is written where the link points.
TEST_F(ShellTrace, ExportTakesTheNextNumberWhenItsFileHasAppeared) {
  write_params(params({}));
  std::filesystem::path target = dir_ / "elsewhere";
  for (const char* ext : {"csv", "png"}) {
    SCOPED_TRACE(ext);
    std::string taken = std::string("zarn-001.") + ext;
    std::filesystem::create_symlink(target / ext, taken);
    // The folder must exist, or an open through the link would fail anyway and the check for a
    // file there would prove nothing. In the second round it exists already, which
    // create_directory accepts.
    std::filesystem::create_directory(target);
    ASSERT_EQ(runprog(std::string("get key ") + (ext[0] == 'c' ? "D" : "S")), 0);
    EXPECT_EQ(readout.note, "wrote zarn-002." + std::string(ext));
    // is_symlink looks at the link itself, so this also shows that the export did not replace it.
    EXPECT_TRUE(std::filesystem::is_symlink(taken));
    EXPECT_FALSE(std::filesystem::exists(target / ext)) << "written through the link";
    EXPECT_GT(std::filesystem::file_size("zarn-002." + std::string(ext)), 0u);
    // The numbers are shared by both extensions, so files left from the csv round could shift the
    // number the png round expects.
    std::filesystem::remove(taken);
    std::filesystem::remove("zarn-002." + std::string(ext));
  }
}

// A note lasts until the next command, solve or run: the run's last-step note and an export note
// are gone after Reset, Get, Stop, a drag step and a new run; they stay while nothing happens.
TEST_F(ShellTrace, NotesAreClearedAtTheNextCommandSolveOrRun) {
  write_params(params({}));
  // The 240 is the default file's step count, so this text has to follow a change of that default.
  const char* const ended = "the run has reached its last step, 240: Reset and Run show it again; "
                            "- runs it slower, + faster, and a larger nstp (line 6 of the file) "
                            "longer";
  const struct {
    const char* actions;
    const char* note;
  } cases[] = {
      {"get run", ended},
      {"get run reset", ""},
      {"get run get", ""},
      {"get run stop", ""},
      {"get run key LEFT", ""},
      {"get run press 580 80 move 570 80", ""},
      {"get key D", "wrote zarn-001.csv"},
      {"get key D reset", ""},
      {"get key D abort-at 5 run", ""},
      {"get key D run", ended},
      {"get key D key P", "wrote zarn-001.csv"},
      {"run", "nothing to run yet: choose Get E and PSI (Alt+G) first"},
      {"reset", "nothing to reset yet: choose Get E and PSI (Alt+G) first"},
      {"reset get", ""},
      {"run get", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.actions);
    // Each case expects its export to get number 001, so the file of the case before has to go;
    // remove does not mind when there is none.
    std::filesystem::remove("zarn-001.csv");
    ASSERT_EQ(runprog(c.actions), 0);
    EXPECT_STREQ(readout.note, c.note);
  }
  ASSERT_EQ(runprog("run"), 0);
  EXPECT_EQ(headless_polls(), 0) << "a run before any solve animates nothing";
}

} // namespace
