// SPDX-License-Identifier: GPL-3.0-or-later
// trace.cpp: the trace stream zarn.out. Unbuffered, one write per line, so the file holds every
// line written so far even when the program ends without closing it. A trace that cannot be made
// or written is reported once on stderr and in trcerr, and the program goes on without it.
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>

#include "zarn.h"

FILE* fpout;
char trcerr[200];

// Keeps why the trace stopped in trcerr and writes it as one stderr line: what it could not do,
// the trace's name as the window or stderr names it, and after it fmt with the system's reason
// for err.
__attribute__((format(printf, 2, 0))) static void trcwhy(const char* what, const char* fmt,
                                                         int err) {
  char why[160], full[PATH_MAX], win[PATH_MAX];
  snprintf(why, sizeof why, fmt, strerror(err));
  snprintf(trcerr, sizeof trcerr, "%s %s%s", what, zarnname("zarn.out", true, win, sizeof win),
           why);
  fprintf(stderr, "zarn: %s %s%s\n", what, zarnname("zarn.out", false, full, sizeof full), why);
}

int trcopen(void) {
  FILE* f = fopen("zarn.out", "w");
  if (!f) {
    trcwhy("cannot create", ": %s", errno);
    return -1;
  }
  setvbuf(f, nullptr, _IONBF, 0);
  fpout = f;
  trcerr[0] = 0;
  return 0;
}

// Formats one line and hands it to the open trace in a single write; a write that fails closes
// the trace, so every later line is dropped.
static void trcput(const char* fmt, va_list ap) {
  char buf[4096];
  va_list aq;
  va_copy(aq, ap);
  int n = vsnprintf(buf, sizeof buf, fmt, ap);
  bool ok;
  if (n >= 0 && (size_t)n < sizeof buf) ok = fwrite(buf, 1, (size_t)n, fpout) == (size_t)n;
  // NOTE: a line too long for the buffer goes out through vfprintf, still whole before return.
  else
    ok = vfprintf(fpout, fmt, aq) >= 0;
  va_end(aq);
  if (ok) return;
  // NOTE: the part of the line that fitted stays in the file.
  trcwhy("cannot write", ": %s; the trace stops here", errno);
  fclose(fpout);
  fpout = nullptr;
}

// The name in parentheses: the function, not the header's test before it.
void(trcline)(const char* fmt, ...) {
  if (!fpout || kprlv <= 5) return;
  va_list ap;
  va_start(ap, fmt);
  trcput(fmt, ap);
  va_end(ap);
}

void trcfail(const char* fmt, ...) {
  if (!fpout) return;
  va_list ap;
  va_start(ap, fmt);
  trcput(fmt, ap);
  va_end(ap);
}

// NOTE: a close that fails (where the system reports a lost write only then) is told on stderr,
// as a write that fails is.
void trcclose(void) {
  if (!fpout) return;
  FILE* f = fpout;
  fpout = nullptr;
  if (fclose(f) != 0) trcwhy("cannot close", ": %s; its last lines may be lost", errno);
}
