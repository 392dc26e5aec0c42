// SPDX-License-Identifier: GPL-3.0-or-later
// folder.cpp: how messages name the files of the working folder, and where the install's own
// files lie. A student who started the program from a terminal in that folder knows where
// datfil/zarn.beg and zarn-001.png are; one who started it from the desktop menu does not, nor
// does the session log that gets its stderr.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "zarn.h"

int32_t kfolder;

// NOTE: the page's files lie in no folder its user knows, so its messages name none.
void zarnfolders(void) {
#ifndef __EMSCRIPTEN__
  const char* set = getenv("ZARN_FOLDER");
  kfolder = !isatty(STDIN_FILENO) || (set && set[0]) ? 2 : 1;
#endif
}

const char* zarnname(const char* rel, bool win, char* buf, size_t len) {
  if (rel[0] == '/' || kfolder < (win ? 2 : 1) || !getcwd(buf, len)) return rel;
  size_t n = strlen(buf);
  // NOTE: a folder too long for buf leaves the name as the program opens it.
  if (n + 1 + strlen(rel) >= len) return rel;
  snprintf(buf + n, len - n, "%s%s", n > 0 && buf[n - 1] == '/' ? "" : "/", rel);
  return buf;
}

const char* zarnshare(const char* rel, char* full) {
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return nullptr;
  exe[n] = 0;
  std::string path(exe);
  path.resize(path.rfind('/') + 1);
  path += "../share/";
  path += rel;
  return realpath(path.c_str(), full);
}

const char* zarnshipped(const char* rel, char* full) {
  const char* slash = strrchr(rel, '/');
  std::string own = std::string("zarn-default/") + (slash ? slash + 1 : rel);
  return zarnshare(own.c_str(), full);
}
