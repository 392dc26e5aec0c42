// entry_probe.cpp: a WinMain that prints what the start-up gave it and returns 3, for the test of
// the program entry.
#include <cstdio>

#include "winapi.h"

// The program's options are none of its business: every argument goes to WinMain.
int zarnopts(int, char**) {
  return -1;
}

// Prints the handles, the show command and the command-line tail.
int WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmdline, int show) {
  printf("inst=%d prev=%d show=%d tail=[%s]\n", inst != nullptr, prev != nullptr, show, cmdline);
  return 3;
}
