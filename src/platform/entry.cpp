// entry.cpp: the program's start: decide how messages name the working folder, take the options,
// connect the back end to its display, then call WinMain as a Windows start-up would, and end with
// its result.
#include <string>

#include "backend.h"
#include "zarnwin.h"

// The module handle: it stands for the program and holds nothing.
struct zinst {
  int unused;
};

static zinst module;

// Takes the options (--help and --version answer without a display), then runs WinMain with the
// arguments after the program's name joined by blanks; 1 with no display.
int main(int argc, char** argv) {
#ifndef __EMSCRIPTEN__
  // NOTE: the page's files lie in no folder its user knows, so its messages name none.
  zarnfolders();
#endif
  int opts = zarnopts(argc, argv);
  if (opts >= 0) return opts;
  if (!be_init()) return 1;
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  int code = WinMain(&module, nullptr, tail.data(), SW_SHOWDEFAULT);
  be_close();
  return code;
}
