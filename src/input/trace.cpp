// trace.cpp: the trace stream zarn.out. Unbuffered, one write per line, so the file holds every
// line written so far even when the program ends without closing it.
#include <cstdarg>

#include "zarn.h"

FILE* fpout;

// Creates or empties zarn.out, makes it unbuffered and sets fpout; -1 when it can't be created.
int trcopen(void) {
  FILE* f = fopen("zarn.out", "w");
  if (!f) return -1;
  setvbuf(f, nullptr, _IONBF, 0);
  fpout = f;
  return 0;
}

// Formats one line and hands it to the open trace in a single write.
static void trcput(const char* fmt, va_list ap) {
  char buf[4096];
  va_list aq;
  va_copy(aq, ap);
  int n = vsnprintf(buf, sizeof buf, fmt, ap);
  if (n >= 0 && (size_t)n < sizeof buf) fwrite(buf, 1, (size_t)n, fpout);
  // NOTE: a line too long for the buffer goes out through vfprintf, still whole before return.
  else
    vfprintf(fpout, fmt, aq);
  va_end(aq);
}

// Writes one trace line when kprlv > 5 and a trace is open.
void trcline(const char* fmt, ...) {
  if (!fpout || kprlv <= 5) return;
  va_list ap;
  va_start(ap, fmt);
  trcput(fmt, ap);
  va_end(ap);
}

// Writes one failure message whenever a trace is open, whatever kprlv.
void trcfail(const char* fmt, ...) {
  if (!fpout) return;
  va_list ap;
  va_start(ap, fmt);
  trcput(fmt, ap);
  va_end(ap);
}

// Closes the trace stream; nothing happens when none is open.
void trcclose(void) {
  if (!fpout) return;
  fclose(fpout);
  fpout = nullptr;
}
