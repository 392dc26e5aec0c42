// SPDX-License-Identifier: GPL-3.0-or-later
// entry_probe.cpp: a program start and a WinMain that print what the start-up gave them, for the
// test of the program entry: the start ends the program with status N after "--exit N", and
// WinMain returns 3.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "winapi.h"

// Prints the arguments, each in brackets.
int zarnstart(int argc, char** argv) {
  printf("start");
  for (int i = 1; i < argc; ++i) printf(" [%s]", argv[i]);
  printf("\n");
  return argc == 3 && strcmp(argv[1], "--exit") == 0 ? atoi(argv[2]) : -1;
}

// Prints the handles, the show command and the command line.
int WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmdline, int show) {
  printf("inst=%d prev=%d show=%d cmdline=[%s]\n", inst != nullptr, prev != nullptr, show, cmdline);
  return 3;
}
