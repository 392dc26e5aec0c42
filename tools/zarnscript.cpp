// zarnscript.cpp: the actions of zarnshot, turned into steps of the headless back end.
//
//   ACTION...
//     get run stop reset quit   the five menu commands
//     press X Y                 a left press at client coordinates (the button is then held)
//     move X Y                  a move (with MK_LBUTTON while the button is held)
//     release                   the left button goes up where the pointer is
//     abort-at N                the next run's Nth poll of the button sees a fresh press
//     key K                     a press of the key K (a letter or a digit)
//     png FILE                  the client area as a PNG file
#include "zarnscript.h"

#include "backend.h"
#include "headless/headless.h"
#include "zarnwin.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

static int lastx, lasty;
int zarnfailed;

// Answers the button polls: a fresh press at poll n (none when n is 0), else held or up.
static void zarnbutton(int n) {
  headless_set_button([n](int poll) -> SHORT {
    if (poll == n) return (SHORT)0x8001;
    return (SHORT)(user_button_state() & 0x8000);
  });
}

// Parses a whole number argument; false when it is missing or not a number.
static bool zarnnum(int argc, char** argv, int i, int* v) {
  if (i >= argc) return false;
  char* end;
  errno = 0;
  long n = strtol(argv[i], &end, 10);
  if (end == argv[i] || *end || errno || n < -1000000 || n > 1000000) return false;
  *v = (int)n;
  return true;
}

static int usage(const char* what, const char* action) {
  fprintf(stderr, "zarnshot: %s: %s\n", what, action);
  fprintf(stderr, "usage: zarnshot ACTION...  (get run stop reset quit, press X Y, move X Y, "
                  "release, abort-at N, key K, png FILE)\n");
  return 2;
}

int zarnscript(int argc, char** argv) {
  static const struct {
    const char* name;
    WORD id;
  } commands[] = {{"get", 11}, {"run", 12}, {"stop", 13}, {"reset", 15}, {"quit", 16}};
  zarnbutton(0);
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool done = false;
    for (const auto& c : commands)
      if (a == c.name) {
        headless_push_msg(WM_COMMAND, c.id, 0);
        done = true;
      }
    if (done) continue;
    int x, y;
    if (a == "press" || a == "move") {
      if (!zarnnum(argc, argv, i + 1, &x) || !zarnnum(argc, argv, i + 2, &y))
        return usage("missing or bad coordinates after", argv[i]);
      i += 2;
      bool press = a == "press";
      headless_push_call([press, x, y] {
        lastx = x;
        lasty = y;
        if (press)
          user_press(x, y + MENU_H);
        else
          user_move(x, y + MENU_H);
      });
    } else if (a == "release") {
      headless_push_call([] { user_release(lastx, lasty + MENU_H); });
    } else if (a == "abort-at") {
      if (!zarnnum(argc, argv, ++i, &x) || x < 1)
        return usage("missing or bad count after", "abort-at");
      headless_push_call([x] { zarnbutton(x); });
    } else if (a == "key") {
      if (++i >= argc || strlen(argv[i]) != 1 || !isalnum((unsigned char)argv[i][0]))
        return usage("missing or bad key after", "key");
      headless_push_msg(WM_KEYDOWN, (WPARAM)toupper((unsigned char)argv[i][0]), 0);
    } else if (a == "png") {
      if (++i >= argc) return usage("missing file name after", "png");
      std::string path = argv[i];
      headless_push_call([path] {
        char err[256];
        if (gdi_write_png(gdi_dc_surface(drawobj.hdc), path.c_str(), err, sizeof err) < 0) {
          fprintf(stderr, "zarnshot: cannot write %s: %s\n", path.c_str(), err);
          zarnfailed = 1;
        }
      });
    } else {
      return usage("unknown action", argv[i]);
    }
  }
  return 0;
}
