// zarnscript.cpp: the actions of zarnshot, turned into steps of the headless back end.
//
//   ACTION...
//     get run stop reset quit   the five menu commands
//     press X Y                 a left press at client coordinates (the button is then held)
//     move X Y                  a move (with MK_LBUTTON while the button is held)
//     release                   the left button goes up where the pointer is
//     abort-at N                the next run's Nth poll of the button sees a fresh press
//     at N EVENT                the event comes just before the next run's Nth poll of the
//                               button: press X Y, move X Y, release, key K or close
//     key K                     a press of the key K: a letter, a digit, [, ], /, ? (Shift and
//                               /), LEFT, RIGHT, UP, DOWN, ESC, F1, PLUS (or =), MINUS (or -),
//                               after any of SHIFT+, CTRL+ and ALT+ (ALT+G chooses "Get E and
//                               PSI"); any case
//     close                     the close box
//     scale F                   the picture from now on at scale F (0.5 to 4): drawn again at
//                               F times the resolution; coordinates stay the program's
//     png FILE                  the client area as a PNG file, at the scale's resolution
//     band                      the readout band's lines, as drawn, one a line on stdout
//     split                     the splitting chart's points, s,dE,law a line, then the lines
//                               under the chart on the law, on stdout
//                               (the program's texts go out as UTF-8)
//     preset NAME               reads and solves the preset electron, gaas or ammonia
//     units NAME                shows the numbers in the unit system model, electron, gaas or
//                               ammonia
//     speed F                   the run's speed factor from now on (1/64 to 2^20)
#include "zarnscript.h"

#include "backend.h"
#include "headless/headless.h"
#include "zarnunits.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

static int lastx, lasty;
int zarnfailed;

// What the polls of the next run see: a fresh press at poll abort (none when 0), and events
// that come just before given polls.
struct zarnplan {
  int abort = 0;
  std::vector<std::pair<int, std::function<void()>>> events;
};

// Answers the button polls from the plan: its events first, then the press or the layer's state.
static void zarnbutton(std::shared_ptr<zarnplan> plan) {
  headless_set_button([plan](int poll) -> SHORT {
    for (auto& e : plan->events)
      if (e.first == poll) e.second();
    if (poll == plan->abort) return (SHORT)0x8001;
    return user_button_state();
  });
}

// The virtual-key code and modifiers of a key name such as "p", "LEFT" or "SHIFT+UP"; false
// for a name it does not know.
static bool zarnkeyname(const char* name, int* vk, int* mods) {
  static const struct {
    const char* name;
    int value;
  } mod[] = {{"SHIFT+", ZMOD_SHIFT}, {"CTRL+", ZMOD_CTRL}, {"ALT+", ZMOD_ALT}},
    key[] = {{"LEFT", VK_LEFT},  {"RIGHT", VK_RIGHT},     {"UP", VK_UP},
             {"DOWN", VK_DOWN},  {"ESC", VK_ESCAPE},      {"PLUS", VK_OEM_PLUS},
             {"=", VK_OEM_PLUS}, {"MINUS", VK_OEM_MINUS}, {"-", VK_OEM_MINUS},
             {"[", VK_OEM_4},    {"]", VK_OEM_6},         {"/", VK_OEM_2},
             {"F1", VK_F1}};
  *mods = 0;
  for (bool more = true; more;) {
    more = false;
    for (const auto& m : mod)
      if (strncasecmp(name, m.name, strlen(m.name)) == 0) {
        *mods |= m.value;
        name += strlen(m.name);
        more = true;
      }
  }
  if (strcmp(name, "?") == 0) {
    *vk = VK_OEM_2;
    *mods |= ZMOD_SHIFT;
    return true;
  }
  if (strlen(name) == 1 && isalnum((unsigned char)name[0])) {
    *vk = toupper((unsigned char)name[0]);
    return true;
  }
  for (const auto& k : key)
    if (strcasecmp(name, k.name) == 0) {
      *vk = k.value;
      return true;
    }
  return false;
}

// The window coordinates of client pixel (x, y) as the pointer gives them at the frame's scale:
// through the device pixel in its middle, at scales of 1 and more; below 1, where a device pixel
// covers more than one of the program's, the program's pixel itself.
static void zarnpoint(int x, int y, int* wx, int* wy) {
  *wx = x;
  *wy = y + MENU_H;
  if (user_scale() < 1) return;
  int dx, dy;
  user_device(*wx, *wy, &dx, &dy);
  user_point(dx, dy, wx, wy);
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

// Prints a text of the program on f in UTF-8 (the characters its bytes stand for), then a
// newline.
static void zarnputs(FILE* f, const char* s) {
  for (; *s; ++s) {
    uint32_t c = textchar((unsigned char)*s);
    if (c < 0x80)
      fputc((int)c, f);
    else if (c < 0x800)
      fprintf(f, "%c%c", (int)(0xC0 | c >> 6), (int)(0x80 | (c & 0x3F)));
    else
      fprintf(f, "%c%c%c", (int)(0xE0 | c >> 12), (int)(0x80 | (c >> 6 & 0x3F)),
              (int)(0x80 | (c & 0x3F)));
  }
  fputc('\n', f);
}

// Prints a number of the splitting chart for a spreadsheet: nothing where it has none.
static void zarnfield(double v, const char* after) {
  if (v == v)
    printf("%.10g%s", v, after);
  else
    printf("%s", after);
}

// A splitting of the chart as drawn: an exact point to the place of its uncertainty (at most ten
// digits), a bound as "<b", nothing where the chart has none.
static void zarnsplitde(int i) {
  double d = readout.splitde[i], u = readout.splitdu[i], b = readout.splitub[i];
  if (d == d) {
    int sig = (int)(floor(log10(d)) - floor(log10(u))) + 1;
    printf("%.*g,", sig < 1 ? 1 : sig > 10 ? 10 : sig, d);
  } else if (b == b) {
    printf("<%.2g,", b);
  } else {
    printf(",");
  }
}

// The splitting chart's points as drawn, s,dE,law a line, then the lines under the chart; nothing
// before the first solve. NOTE: s has all its digits: where the splitting falls steeply a
// rounded s would put the point off its splitting.
static void zarnsplitprint(void) {
  for (int i = 0; readout.ksolved && i < NSPLIT; ++i) {
    printf("%.17g,", readout.splitss[i]);
    zarnsplitde(i);
    zarnfield(readout.splitlaw[i], "\n");
  }
  for (const char* line : readout.splitsay)
    if (line[0]) zarnputs(stdout, line);
  fflush(stdout);
}

static int usage(const char* what, const char* action) {
  fprintf(stderr, "zarnshot: %s: %s\n", what, action);
  fprintf(stderr, "usage: zarnshot ACTION...  (get run stop reset quit, press X Y, move X Y, "
                  "release, close, abort-at N, at N EVENT, key K, scale F, png FILE, band, split, "
                  "preset NAME, units NAME, speed F)\n");
  return 2;
}

int zarnscript(int argc, char** argv) {
  static const struct {
    const char* name;
    WORD id;
  } commands[] = {{"get", IDM_GET},
                  {"run", IDM_RUN},
                  {"stop", IDM_STOP},
                  {"reset", IDM_RESET},
                  {"quit", IDM_QUIT}};
  std::shared_ptr<zarnplan> plan = std::make_shared<zarnplan>();
  zarnbutton(plan);
  bool sealed = false; // a command came after the plan: the next at or abort-at starts anew
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool done = false;
    for (const auto& c : commands)
      if (a == c.name) {
        headless_push_msg(WM_COMMAND, c.id, 0);
        done = sealed = true;
      }
    if (done) continue;
    int x, y, n = 0;
    if (a == "at" || a == "abort-at") {
      if (!zarnnum(argc, argv, ++i, &n) || n < 1)
        return usage("missing or bad count after", a.c_str());
      if (sealed) plan = std::make_shared<zarnplan>();
      sealed = false;
      headless_push_call([plan] { zarnbutton(plan); });
      if (a == "abort-at") {
        plan->abort = n;
        continue;
      }
      if (++i >= argc) return usage("missing event after", "at");
      a = argv[i];
    }
    // An event: a step of the script, or with at one that comes before a poll of the next run.
    std::function<void()> ev;
    if (a == "press" || a == "move") {
      if (!zarnnum(argc, argv, i + 1, &x) || !zarnnum(argc, argv, i + 2, &y))
        return usage("missing or bad coordinates after", argv[i]);
      i += 2;
      bool press = a == "press";
      ev = [press, x, y] {
        lastx = x;
        lasty = y;
        int wx, wy;
        zarnpoint(x, y, &wx, &wy);
        if (press)
          user_press(wx, wy);
        else
          user_move(wx, wy);
      };
    } else if (a == "release") {
      ev = [] {
        int wx, wy;
        zarnpoint(lastx, lasty, &wx, &wy);
        user_release(wx, wy);
      };
    } else if (a == "close") {
      ev = [] { user_close(); };
    } else if (a == "key") {
      int vk, mods;
      if (++i >= argc || !zarnkeyname(argv[i], &vk, &mods))
        return usage("missing or bad key after", "key");
      ev = [vk, mods] {
        user_mods(mods);
        user_key(vk, mods);
        user_mods(0);
      };
    }
    if (ev && n > 0) {
      plan->events.push_back({n, ev});
      continue;
    }
    if (n > 0) return usage("not an event after at", argv[i]);
    if (ev) {
      headless_push_call(ev);
      continue;
    }
    if (a == "scale") {
      char* end = nullptr;
      double f = ++i < argc ? strtod(argv[i], &end) : 0;
      if (!end || end == argv[i] || *end || !(f >= 0.5 && f <= 4))
        return usage("missing or bad scale (0.5 to 4) after", "scale");
      headless_push_call([f] { user_layout(f, 0, 0); });
    } else if (a == "preset") {
      if (++i >= argc || zarnpresetfind(argv[i]) < 0)
        return usage("missing or unknown preset (electron, gaas, ammonia) after", "preset");
      std::string name = argv[i];
      // A file that cannot be read is the program's note, and the action's failure.
      headless_push_call([name] {
        if (zarnsetpreset(name.c_str()) < 0) {
          fprintf(stderr, "zarnshot: preset %s: ", name.c_str());
          zarnputs(stderr, readout.note);
          zarnfailed = 1;
        }
      });
    } else if (a == "units") {
      if (++i >= argc || zarnunitfind(argv[i]) < 0)
        return usage("missing or unknown unit system (model, electron, gaas, ammonia) after",
                     "units");
      std::string name = argv[i];
      headless_push_call([name] { zarnsetunits(name.c_str()); });
    } else if (a == "speed") {
      char* end = nullptr;
      double f = ++i < argc ? strtod(argv[i], &end) : 0;
      if (!end || end == argv[i] || *end || !(f >= SPEEDMIN && f <= SPEEDMAX))
        return usage("missing or bad speed (1/64 to 2^20) after", "speed");
      headless_push_call([f] { zarnsetspeed(f); });
    } else if (a == "band") {
      headless_push_call([] {
        for (const char* line : readout.band) zarnputs(stdout, line);
        fflush(stdout);
      });
    } else if (a == "split") {
      headless_push_call(zarnsplitprint);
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
