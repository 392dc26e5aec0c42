// SPDX-License-Identifier: GPL-3.0-or-later
// fuzz_zarn.cpp: libFuzzer target. Each input is written as datfil/zarn.beg in a scratch
// directory, read by the parameter reader, and the shape it gives is solved and drawn headless:
// the stationary plot, one animation frame with its readout and chart, and the Re/Im panel.
// Each input frees what it allocated, so libFuzzer's leak checker has nothing to look into.
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "backend.h"
#include "zarnwin.h"

static char scratch[] = "/tmp/zarn-fuzz-XXXXXX";
static int scratchfd, homefd; // the scratch directory and the directory the fuzzer started in

// Removes the scratch directory when the fuzzer exits.
static void cleanup(void) {
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
}

// Erases the whole client area, which empties the record of what it drew.
static void zarnerasepic(void) {
  PatBlt(drawobj.hdc, 0, 0, CLIENT_W, CLIENT_H, BLACKNESS);
}

// Makes a scratch directory with datfil/ in it, removed again at exit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!mkdtemp(scratch)) abort();
  atexit(cleanup);
  homefd = open(".", O_RDONLY | O_DIRECTORY);
  scratchfd = open(scratch, O_RDONLY | O_DIRECTORY);
  if (homefd < 0 || scratchfd < 0 || mkdirat(scratchfd, "datfil", 0755) != 0) abort();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = zarnmn;
  wc.lpszClassName = "ZARN";
  wc.lpszMenuName = "ZARN";
  RegisterClassA(&wc);
  hwndmain =
      CreateWindowExA(0, "ZARN", "fuzz", 0, 0, 0, 1023, 768, nullptr, nullptr, nullptr, nullptr);
  // Each input makes its own pens from its colours.
  for (HPEN& pen : drawobj.pen) {
    DeleteObject(pen);
    pen = nullptr;
  }
  // Every glyph of the fonts rendered once, so that no input adds one to their caches.
  char all[255];
  for (int c = 1; c < 256; c++) all[c - 1] = (char)c;
  for (HFONT f : {drawobj.arial, drawobj.symbol, drawobj.small}) {
    SelectObject(drawobj.hdc, f);
    TextOutA(drawobj.hdc, 0, 0, all, (int)sizeof all);
  }
  zarnerasepic();
  return 0;
}

// Reads one input as the parameter file and solves the well it describes.
// NOTE: only the reading happens in the scratch directory, so that the fuzzer's relative corpus
// paths and the crash files of the solver stay where it was started.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (fchdir(scratchfd) != 0) abort();
  FILE* f = fopen("datfil/zarn.beg", "wb");
  if (!f) abort();
  fwrite(data, 1, size, f);
  fclose(f);

  zarnrestart();
  zarnbeg();
  trcclose();
  if (fchdir(homefd) != 0) abort();

  for (HPEN& pen : drawobj.pen) pen = CreatePen(PS_SOLID, 1, clrref[&pen - drawobj.pen]);
  zarneps(wellpar.uu0, wellpar.ww0, wellpar.ss0);
  tdstate.istp = plotpar.nstp > 0 ? plotpar.nstp : 1;
  zarnpri(tdstate.istp);
  zarnpsq(tdstate.istp);
  zarnframe(tdstate.istp);
  zarnread();
  zarnchart();

  // The heap as the input found it, so that the leak checker never runs an input again: the
  // picture's record emptied (its texts freed), the pens deleted.
  // NOTE: the reader keeps its parameter stream open until its next call closes it, so one
  // input's stream stands in for the one before.
  zarnerasepic();
  for (HPEN& pen : drawobj.pen) {
    DeleteObject(pen);
    pen = nullptr;
  }
  return 0;
}
