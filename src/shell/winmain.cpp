// winmain.cpp: program entry, its command line and the main window.
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "zarnunits.h"
#include "zarnwin.h"

HWND hwndmain;

// Where the installed README lies, found from the program's own place (bin/../share/doc/zarn).
static std::string zarnreadme(void) {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    exe[n] = 0;
    std::string dir(exe);
    dir.resize(dir.rfind('/') + 1);
    std::string readme = dir + "../share/doc/zarn/README.md";
    char full[4096];
    if (realpath(readme.c_str(), full)) return full;
  }
  return "README.md in the program's source folder";
}

// Prints the usage to f.
static void zarnusage(FILE* f) {
  fprintf(f,
          "Usage: zarn [OPTION]...\n"
          "A particle in a symmetric double well: its two lowest states, and how it tunnels\n"
          "from one well to the other.\n"
          "\n"
          "Options:\n"
          "  --preset NAME  start with the lesson's preset NAME: electron, gaas or ammonia\n"
          "  --units NAME   show the numbers in the unit system NAME: model, electron, gaas\n"
          "                 or ammonia\n"
          "  --help         print this help and exit\n"
          "  --version      print the version and exit\n"
          "\n"
          "Keys:\n"
          "  Alt+G Get E and PSI   Alt+R Run Time Dependence   Alt+S Stop   Alt+E Reset\n"
          "  Alt+Q QUIT            Esc ends a run\n"
          "  Left, Right           move the barrier's width handle (ten pixels with Shift)\n"
          "  Up, Down              move the barrier's height handle (ten pixels with Shift)\n"
          "  [, ]                  the wells' width narrower, wider (ten pixels with Shift)\n"
          "  +, -  double, halve the run's speed    F  one period in 4 s\n"
          "  N  the next preset    U  the next unit system (Shift: the one before)\n"
          "  P  the Re/Im panel    S  save the picture (PNG)    D  save the samples (CSV)\n"
          "  Drag the white boxes on the potential with the left mouse button.\n"
          "\n"
          "The parameter file is datfil/zarn.beg in the working directory; the trace zarn.out,\n"
          "the pictures and the samples are written there too. Started from the desktop menu\n"
          "(zarn-start), the program works in ${XDG_DATA_HOME:-~/.local/share}/zarn, where its\n"
          "first start puts a copy of the default parameter file.\n"
          "\n"
          "README: %s\n",
          zarnreadme().c_str());
}

// Says what is wrong with the command line, then the usage, on stderr; the exit status 2.
static int zarnbadopt(const char* what, const char* arg) {
  fprintf(stderr, "zarn: %s '%s'\n", what, arg);
  zarnusage(stderr);
  return 2;
}

// Takes the program's options; -1 to go on and open the window, else the status to exit with
// (0 after --help or --version, 2 for an option it does not know or a name nobody knows).
int zarnopts(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    if (strcmp(a, "--help") == 0) {
      zarnusage(stdout);
      return 0;
    }
    if (strcmp(a, "--version") == 0) {
      printf("zarn %s\n", ZARN_VERSION);
      return 0;
    }
    bool preset = strcmp(a, "--preset") == 0;
    if (preset || strcmp(a, "--units") == 0) {
      if (i + 1 >= argc) return zarnbadopt("a name must follow", a);
      const char* name = argv[++i];
      int k = preset ? zarnsetpreset(name) : zarnsetunits(name);
      if (k == -2) return zarnbadopt("cannot read the file of the preset", name);
      if (k < 0) return zarnbadopt(preset ? "no preset is named" : "no unit system is named", name);
      continue;
    }
    return zarnbadopt(a[0] == '-' ? "unknown option" : "unexpected argument", a);
  }
  return -1;
}

// Reads the parameter file, opens the main window and hands it its messages until the quit.
// NOTE: the browser's list of functions that may sleep (web/sleepers.cmake) names it.
int WinMain(HINSTANCE inst, HINSTANCE prev, LPSTR cmdline, int show) {
  (void)cmdline;
  if (prev == nullptr) {
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = zarnmn;
    wc.hInstance = inst;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    wc.lpszMenuName = "ZARN";
    wc.lpszClassName = "ZARN";
    RegisterClassA(&wc);
  }
  // The colours must be read before the window exists: its creation turns them into pens.
  zarnbeg();
  hwndmain = CreateWindowExA(0, "ZARN", "Schroedinger solutions for double well",
                             WS_OVERLAPPEDWINDOW | WS_HSCROLL, 0, 0, 1023, 768, nullptr, nullptr,
                             inst, nullptr);
  ShowWindow(hwndmain, show);
  UpdateWindow(hwndmain);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return (int)msg.wParam;
}
