// SPDX-License-Identifier: GPL-3.0-or-later
// winmain.cpp: the program's start, its command line and the main window.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "zarnunits.h"
#include "zarnversion.h"
#include "zarnwin.h"

HWND hwndmain;

// The full path of rel in the install's share folder, or none when it has no such file.
static std::string zarnshared(const char* rel, const char* none) {
  char full[PATH_MAX];
  return zarnshare(rel, full) ? full : none;
}

// Prints the keys to stdout from the list the window shows (? or F1): the menu's commands, then
// the other keys, then what a run does with them.
static void zarnkeyhelp(void) {
  printf("Keys (the window lists them too: press ? or F1):\n");
  const MENURES& menu = menures[0];
  for (int i = 0; i < menu.nitems; ++i)
    printf("  Alt+%c         %s\n", menu.items[i].mnemonic, menu.items[i].text);
  for (const keyrow_t& k : zarnkeys) printf("  %-12s  %s\n", k.keys, k.what);
  for (const char* line : zarnrunkeys) printf("  %s\n", line);
}

void zarnhelprow(const char* head, const char* text, int col, int width) {
  std::string line = "  " + std::string(head), word;
  line.resize(std::max(line.size() + 1, (size_t)col), ' ');
  bool first = true;
  for (const char* t = text;; ++t) {
    if (*t && *t != ' ') {
      word += *t;
      continue;
    }
    if (!word.empty()) {
      if (!first && line.size() + 1 + word.size() > (size_t)width) {
        printf("%s\n", line.c_str());
        line.assign(col, ' ');
        first = true;
      }
      line += (first ? "" : " ") + word;
      first = false;
      word.clear();
    }
    if (!*t) break;
  }
  printf("%s\n", line.c_str());
}

// Prints the usage to stdout.
static void zarnusage(void) {
  printf("Usage: zarn [OPTION]...\n"
         "A particle in a symmetric double well: its two lowest states, and how it tunnels\n"
         "from one well to the other.\n"
         "\n"
         "Options:\n");
  const int col = 17, width = 80;
  zarnhelprow("--preset=NAME",
              ("start with the lesson's preset NAME: " + zarnnames(false, " or ")).c_str(), col,
              width);
  zarnhelprow("--units=NAME",
              ("show the numbers in the unit system NAME: " + zarnnames(true, " or ")).c_str(), col,
              width);
  zarnhelprow("-h, --help", "print this help and exit", col, width);
  zarnhelprow("-V, --version", "print the version and exit", col, width);
  printf("The name may also be the next argument: --preset gaas.\n"
         "\n");
  zarnkeyhelp();
  printf("\n"
         "The parameter file is datfil/zarn.beg in the working directory, and a preset's file\n"
         "datfil/NAME.beg beside it; one the working directory does not have is read from the\n"
         "installed defaults, %s. The trace zarn.out, the pictures and\n"
         "the samples are written in the working directory. Started from the desktop menu\n"
         "(zarn-start), the program works in ${XDG_DATA_HOME:-~/.local/share}/zarn, where its\n"
         "first start puts a copy of the installed defaults.\n"
         "\n"
         "README: %s\n",
         zarnshared("zarn-default", "PREFIX/share/zarn-default once installed").c_str(),
         zarnshared("doc/zarn/README.gz", "README.md in the program's source folder").c_str());
}

// Says in one line on stderr what is wrong with the command line; the exit status 2.
static int zarnbadopt(const char* what, const char* arg) {
  fprintf(stderr, "zarn: %s %s; try zarn --help\n", what, arg);
  return 2;
}

// Takes the program's options as GNU programs do (--units=NAME or --units NAME, -h, -V, "--"
// before arguments); -1 to go on and open the window, else the status to exit with: 0 after
// --help or --version, 2 for an option it does not know or a name nobody knows, 1 when a
// preset's file cannot be read whole (the reader has said why).
int zarnopts(int argc, char** argv) {
  bool args = false; // after "--" nothing is an option
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    if (!args && strcmp(a, "--") == 0) {
      args = true;
      continue;
    }
    if (args || a[0] != '-' || a[1] == 0) return zarnbadopt("unexpected argument", a);
    // -h and -V both end the program, so of a group of short options (-hV) the first decides.
    char c = a[1] == '-' ? 0 : a[1];
    const char* eq = strchr(a, '=');
    std::string opt(a, eq ? (size_t)(eq - a) : strlen(a));
    if (c == 'h' || (!eq && opt == "--help")) {
      zarnusage();
      return 0;
    }
    if (c == 'V' || (!eq && opt == "--version")) {
      printf("zarn %s\n"
             "License GPL-3.0-or-later: GNU GPL version 3 or later "
             "<https://gnu.org/licenses/gpl.html>.\n"
             "This is free software: you are free to change and redistribute it.\n"
             "There is NO WARRANTY, to the extent permitted by law.\n",
             ZARN_VERSION);
      return 0;
    }
    if (c) return zarnbadopt("unknown option", std::string(a, 2).c_str());
    if (opt == "--help" || opt == "--version")
      return zarnbadopt("no value may follow", opt.c_str());
    bool preset = opt == "--preset";
    if (!preset && opt != "--units") return zarnbadopt("unknown option", a);
    const char* name = eq ? eq + 1 : i + 1 < argc ? argv[++i] : "";
    if (!name[0]) return zarnbadopt("a name must follow", opt.c_str());
    int k = preset ? zarnsetpreset(name) : zarnsetunits(name);
    if (k == -2) return 1;
    if (k < 0) return zarnbadopt(preset ? "no preset is named" : "no unit system is named", name);
  }
  return -1;
}

// How messages name the working folder, then the options.
int zarnstart(int argc, char** argv) {
  zarnfolders();
  return zarnopts(argc, argv);
}

// Reads the parameter file, opens the main window and hands it its messages until the quit.
// NOTE: the program's list of functions that may sleep (sleepers.cmake) names it.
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
