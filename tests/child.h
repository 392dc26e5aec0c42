// SPDX-License-Identifier: GPL-3.0-or-later
// child.h: a piece of a test run in a child process, for limits and name spaces that must not
// reach the test program itself.
#pragma once
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs body in a child with stderr going to the file errpath and, when fsize > 0, files limited
// to fsize bytes with SIGXFSZ ignored (a write beyond the limit then fails with EFBIG); body's
// result is the child's exit status, which this returns (-1 when the child did not exit).
inline int inchild(const std::function<int()>& body, const char* errpath, rlim_t fsize = 0) {
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(errpath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, 2) < 0) _exit(100);
    close(fd);
    if (fsize > 0) {
      struct rlimit rl = {fsize, fsize};
      signal(SIGXFSZ, SIG_IGN);
      if (setrlimit(RLIMIT_FSIZE, &rl) != 0) _exit(101);
    }
    int rc = body();
    fflush(nullptr);
    _exit(rc);
  }
  int status = 0;
  EXPECT_GT(pid, 0);
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
