// zarnshot: runs the program headless in the current directory and performs a list of actions,
// for tests and for scripted figures. Reads datfil/zarn.beg and writes zarn.out as the window does.
#include "backend.h"
#include "zarnscript.h"
#include "zarnwin.h"

int main(int argc, char** argv) {
  int rc = zarnscript(argc, argv);
  if (rc != 0) return rc;
  if (!be_init()) return 1;
  static int module;
  static char cmdline[] = "";
  rc = WinMain((HINSTANCE)&module, nullptr, cmdline, SW_SHOWDEFAULT);
  return rc != 0 ? rc : zarnfailed;
}
