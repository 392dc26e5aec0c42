// zarnshot: runs the program headless in the current directory and performs a list of actions,
// for tests and for scripted figures. Reads datfil/zarn.beg (the installed default where the
// folder has none) and writes zarn.out as the window does.
#include <cstdio>
#include <cstring>

#include "backend.h"
#include "zarnscript.h"
#include "zarnwin.h"

// Prints the usage on stdout.
static void shotusage(void) {
  printf("Usage: zarnshot ACTION...\n"
         "Runs zarn without a window in the current directory (datfil/zarn.beg is read, or the\n"
         "installed default where the directory has none, and zarn.out written as the window\n"
         "does) and performs the actions in order:\n"
         "\n"
         "  get, run, stop, reset, quit    the five menu commands\n"
         "  press X Y, move X Y, release   the left button and the pointer, client coordinates\n"
         "  key K                          a key: a letter, a digit, [, ], /, ? (Shift and /),\n"
         "                                 LEFT, RIGHT, UP, DOWN, ESC, F1, PLUS (or =) or MINUS\n"
         "                                 (or -), after any of SHIFT+, CTRL+ and ALT+\n"
         "  close                          the close box\n"
         "  abort-at N                     the next run sees a fresh press at its Nth poll\n"
         "  at N EVENT                     the event comes just before the next run's Nth poll\n"
         "  scale F                        the picture from now on at scale F, 0.5 to 4\n"
         "  png FILE                       the client area as a PNG picture\n"
         "  band                           prints the readout band's lines on stdout\n"
         "  split                          prints the splitting chart's points (s,dE,law a line)\n"
         "                                 and the lines under the chart on stdout\n"
         "  preset NAME                    reads and solves the preset electron, gaas or ammonia\n"
         "  units NAME                     the numbers in the unit system model, electron, gaas\n"
         "                                 or ammonia\n"
         "  speed F                        the speed factor of runs from now on, 1/64 to 2^20\n"
         "\n"
         "  -h, --help                     print this help and exit\n"
         "  -V, --version                  print the version and exit\n"
         "\n"
         "Example: zarnshot get png get.png press 580 80 move 565 80 release run png run.png\n");
}

int main(int argc, char** argv) {
  const char* a = argc == 2 ? argv[1] : "";
  if (strcmp(a, "--help") == 0 || strcmp(a, "-h") == 0) {
    shotusage();
    return 0;
  }
  if (strcmp(a, "--version") == 0 || strcmp(a, "-V") == 0) {
    printf("zarnshot %s\n"
           "License GPL-3.0-or-later: GNU GPL version 3 or later "
           "<https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n",
           ZARN_VERSION);
    return 0;
  }
  int rc = zarnscript(argc, argv);
  if (rc != 0) return rc;
  if (!be_init()) return 1;
  static int module;
  static char cmdline[] = "";
  rc = WinMain((HINSTANCE)&module, nullptr, cmdline, SW_SHOWDEFAULT);
  return rc != 0 ? rc : zarnfailed;
}
