// SPDX-License-Identifier: GPL-3.0-or-later
// entry.cpp: the program's start: hand the program its command line (its options answer here,
// --help and --version without a display), connect the back end to its display, then call WinMain
// as a Windows start-up would, and end with its result.
#include "backend.h"

// The module handle: it stands for the program and holds nothing.
struct zinst {
  int unused;
};

static zinst module;

// Runs the program's start, then, unless it has ended the program, WinMain with no command-line
// tail (the start has taken the arguments); 1 with no display.
int main(int argc, char** argv) {
  int code = zarnstart(argc, argv);
  if (code >= 0) return code;
  if (!be_init()) return 1;
  static char none[] = "";
  code = WinMain(&module, nullptr, none, SW_SHOWDEFAULT);
  be_close();
  return code;
}
