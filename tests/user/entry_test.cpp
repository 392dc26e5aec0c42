// entry_test.cpp: main hands WinMain the module, a null previous instance, the arguments after the
// program's name joined by blanks and SW_SHOWDEFAULT, and exits with its result.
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

TEST(Entry, CommandLineTail) {
  struct {
    const char* args;
    const char* tail;
  } cases[] = {{"", ""}, {"a", "a"}, {"a 'b c' d", "a b c d"}, {"'' x", " x"}};
  for (const auto& c : cases) {
    int status = 0;
    std::string out = run(c.args, &status);
    EXPECT_EQ(out, std::string("inst=1 prev=0 show=10 tail=[") + c.tail + "]\n") << c.args;
    EXPECT_EQ(status, 3) << c.args;
  }
}
