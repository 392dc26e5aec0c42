// SPDX-License-Identifier: GPL-3.0-or-later
// zarnshot: runs the program headless in the current directory and performs a list of actions,
// for tests and for scripted figures. Reads datfil/zarn.beg (the installed default where the
// folder has none) and writes zarn.out as the window does.
#include <cstdio>
#include <cstring>

#include "backend.h"
#include "zarnscript.h"
#include "zarnversion.h"
#include "zarnwin.h"

int main(int argc, char** argv) {
  const char* a = argc == 2 ? argv[1] : "";
  if (strcmp(a, "--help") == 0 || strcmp(a, "-h") == 0) {
    zarnshothelp();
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
