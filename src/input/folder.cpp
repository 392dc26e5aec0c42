// folder.cpp: how messages name the files of the working folder. A student who started the
// program from a terminal in that folder knows where datfil/zarn.beg and zarn-001.png are; one who
// started it from the desktop menu does not, nor does the session log that gets its stderr.
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "zarn.h"

int32_t kfolder;

void zarnfolders(void) {
  const char* set = getenv("ZARN_FOLDER");
  kfolder = !isatty(STDIN_FILENO) || (set && set[0]) ? 2 : 1;
}

const char* zarnname(const char* rel, bool win, char* buf, size_t len) {
  if (kfolder < (win ? 2 : 1) || !getcwd(buf, len)) return rel;
  size_t n = strlen(buf);
  // NOTE: a folder too long for buf leaves the name as the program opens it.
  if (n + 1 + strlen(rel) >= len) return rel;
  snprintf(buf + n, len - n, "%s%s", n > 0 && buf[n - 1] == '/' ? "" : "/", rel);
  return buf;
}
