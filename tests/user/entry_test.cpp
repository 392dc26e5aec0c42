// SPDX-License-Identifier: GPL-3.0-or-later
// entry_test.cpp: main hands the program's start every argument; unless the start ends the
// program, it hands WinMain the module, a null previous instance, an empty command line and
// SW_SHOWDEFAULT, and exits with WinMain's result.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

// Runs the probe with the shell-quoted arguments; its output, and its exit status in status.
static std::string run(const std::string& args, int* status) {
  std::string cmd = std::string("'") + ENTRY_PROBE + "' " + args;
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[256];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  int st = p ? pclose(p) : -1;
  *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

TEST(Entry, StartTakesTheArgumentsThenWinMainRuns) {
  const std::string win = "inst=1 prev=0 show=10 cmdline=[]\n";
  struct {
    const char* args;
    std::string out;
    int status;
  } cases[] = {
      {"", "start\n" + win, 3},
      {"a 'b c' d", "start [a] [b c] [d]\n" + win, 3},
      {"'' x", "start [] [x]\n" + win, 3},
      {"--exit 0", "start [--exit] [0]\n", 0},
      {"--exit 2", "start [--exit] [2]\n", 2},
  };
  for (const auto& c : cases) {
    int status = -1;
    EXPECT_EQ(run(c.args, &status), c.out) << c.args;
    EXPECT_EQ(status, c.status) << c.args;
  }
}
