// SPDX-License-Identifier: GPL-3.0-or-later
// zarnscript.cpp: the actions of zarnshot, turned into steps of the headless back end. The
// table of actions below is what the parsing, the usage line and the help are made from.
#include "zarnscript.h"

#include "backend.h"
#include "headless/headless.h"
#include "zarnunits.h"

#include <cctype>
#include <cfloat>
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
             {"F1", VK_F1},      {",", VK_OEM_COMMA},     {".", VK_OEM_PERIOD}};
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

// The crossing chart's points, eps,E1,E2,twolevel a line (eps with all its digits, as s of the
// splitting chart's), found now where the chart has not been shown; nothing before the first
// solve.
static void zarncrossprint(void) {
  if (readout.ksolved) zarncrosspts(eigsol.uu, eigsol.ww, eigsol.ss, true);
  const crosspts_t& c = eigsol.cross;
  for (int i = 0; readout.ksolved && i < NBIASX; ++i) {
    printf("%.17g,", c.eps[i]);
    zarnfield(c.e1[i], ",");
    zarnfield(c.e2[i], ",");
    zarnfield(c.two[i], "\n");
  }
  fflush(stdout);
}

// The words of the command line as they are turned into steps: all of them, the place of the
// next, the plan of the next run, and whether a command came after the plan was made (the next
// at or abort-at then makes a new one).
struct zarnwords {
  int argc;
  char** argv;
  int i;
  std::shared_ptr<zarnplan> plan;
  bool sealed;
};

struct zarnaction;
// What an action does with the words after its name (w.i is the first of them): a step of the
// script (pushed), or for an event the step itself in ev. 0, or 2 after the usage.
typedef int (*zarntaker)(zarnwords& w, const zarnaction& a, std::function<void()>* ev);

// An action of zarnshot.
struct zarnaction {
  const char* name;
  const char* args; // the words that follow the name, as the help names them
  const char* help; // what it does; null where the help gives it with the action before
  int names;        // the help ends with the names of the presets (0) or unit systems (1); -1
  bool event;       // it may come just before a poll of a run (at N EVENT)
  int id;           // for a menu command its id, for press 1
  zarntaker take;
};

static int usage(const char* what, const char* action);

// A menu command.
static int zarntakecommand(zarnwords& w, const zarnaction& a, std::function<void()>*) {
  headless_push_msg(WM_COMMAND, (WPARAM)a.id, 0);
  w.sealed = true;
  return 0;
}

// A press or a move at the client coordinates that follow.
static int zarntakepointer(zarnwords& w, const zarnaction& a, std::function<void()>* ev) {
  int x, y;
  if (!zarnnum(w.argc, w.argv, w.i, &x) || !zarnnum(w.argc, w.argv, w.i + 1, &y))
    return usage("missing or bad coordinates after", a.name);
  w.i += 2;
  bool press = a.id == 1;
  *ev = [press, x, y] {
    lastx = x;
    lasty = y;
    int wx, wy;
    zarnpoint(x, y, &wx, &wy);
    if (press)
      user_press(wx, wy);
    else
      user_move(wx, wy);
  };
  return 0;
}

// The release where the pointer was last put.
static int zarntakerelease(zarnwords&, const zarnaction&, std::function<void()>* ev) {
  *ev = [] {
    int wx, wy;
    zarnpoint(lastx, lasty, &wx, &wy);
    user_release(wx, wy);
  };
  return 0;
}

// The close box.
static int zarntakeclose(zarnwords&, const zarnaction&, std::function<void()>* ev) {
  *ev = [] { user_close(); };
  return 0;
}

// A key of the name that follows.
static int zarntakekey(zarnwords& w, const zarnaction& a, std::function<void()>* ev) {
  int vk, mods;
  if (w.i >= w.argc || !zarnkeyname(w.argv[w.i++], &vk, &mods))
    return usage("missing or bad key after", a.name);
  *ev = [vk, mods] {
    user_mods(mods);
    user_key(vk, mods);
    user_mods(0);
  };
  return 0;
}

// The count of polls that follows abort-at or at, for the plan of the next run: a new plan where
// a command came after the last one. False when the count is missing or bad.
static bool zarntakepoll(zarnwords& w, int* n) {
  if (!zarnnum(w.argc, w.argv, w.i++, n) || *n < 1) return false;
  if (w.sealed) w.plan = std::make_shared<zarnplan>();
  w.sealed = false;
  std::shared_ptr<zarnplan> plan = w.plan;
  headless_push_call([plan] { zarnbutton(plan); });
  return true;
}

// abort-at N: the next run's Nth poll sees a fresh press.
static int zarntakeabort(zarnwords& w, const zarnaction& a, std::function<void()>*) {
  int n;
  if (!zarntakepoll(w, &n)) return usage("missing or bad count after", a.name);
  w.plan->abort = n;
  return 0;
}

static const zarnaction* zarnfind(const char* name);

// at N EVENT: the event comes just before the next run's Nth poll.
static int zarntakeat(zarnwords& w, const zarnaction& a, std::function<void()>*) {
  int n;
  if (!zarntakepoll(w, &n)) return usage("missing or bad count after", a.name);
  if (w.i >= w.argc) return usage("missing event after", a.name);
  const char* name = w.argv[w.i++];
  const zarnaction* e = zarnfind(name);
  if (!e || !e->event) return usage("not an event after at", name);
  std::function<void()> ev;
  if (int rc = e->take(w, *e, &ev)) return rc;
  w.plan->events.push_back({n, ev});
  return 0;
}

// Parses the number that follows, which must lie in lo..hi; false when it is missing, not a
// number or beyond them.
static bool zarnreal(zarnwords& w, double lo, double hi, double* f) {
  if (w.i >= w.argc) return false;
  const char* v = w.argv[w.i++];
  char* end;
  *f = strtod(v, &end);
  return end != v && !*end && *f >= lo && *f <= hi;
}

// The picture from now on at the scale that follows.
static int zarntakescale(zarnwords& w, const zarnaction& a, std::function<void()>*) {
  double f;
  if (!zarnreal(w, 0.5, 4, &f)) return usage("missing or bad scale (0.5 to 4) after", a.name);
  headless_push_call([f] { user_layout(f, 0, 0); });
  return 0;
}

// The client area as a PNG file of the name that follows.
static int zarntakepng(zarnwords& w, const zarnaction& a, std::function<void()>*) {
  if (w.i >= w.argc) return usage("missing file name after", a.name);
  std::string path = w.argv[w.i++];
  headless_push_call([path] {
    char err[256];
    if (gdi_write_png(gdi_dc_surface(drawobj.hdc), path.c_str(), err, sizeof err) < 0) {
      fprintf(stderr, "zarnshot: cannot write %s: %s\n", path.c_str(), err);
      zarnfailed = 1;
    }
  });
  return 0;
}

// The readout band's lines on stdout.
static int zarntakeband(zarnwords&, const zarnaction&, std::function<void()>*) {
  headless_push_call([] {
    for (const char* line : readout.band) zarnputs(stdout, line);
    fflush(stdout);
  });
  return 0;
}

// The splitting chart's points on stdout.
static int zarntakesplit(zarnwords&, const zarnaction&, std::function<void()>*) {
  headless_push_call(zarnsplitprint);
  return 0;
}

// The crossing chart's points on stdout.
static int zarntakecrossing(zarnwords&, const zarnaction&, std::function<void()>*) {
  headless_push_call(zarncrossprint);
  return 0;
}

// The bias that follows, as the keys set it: a refused one is the program's note, and the
// action's failure.
static int zarntakebias(zarnwords& w, const zarnaction& a, std::function<void()>*) {
  double e;
  if (!zarnreal(w, -DBL_MAX, DBL_MAX, &e)) return usage("missing or bad bias after", a.name);
  headless_push_call([e] {
    if (zarnsetbias(e) < 0) {
      fprintf(stderr, "zarnshot: bias: ");
      zarnputs(stderr, readout.note);
      zarnfailed = 1;
    }
  });
  return 0;
}

// The preset of the name that follows.
static int zarntakepreset(zarnwords& w, const zarnaction& a, std::function<void()>*) {
  if (w.i >= w.argc || zarnpresetfind(w.argv[w.i]) < 0)
    return usage(("missing or unknown preset (" + zarnnames(false, ", ") + ") after").c_str(),
                 a.name);
  std::string name = w.argv[w.i++];
  // A file that cannot be read is the program's note, and the action's failure.
  headless_push_call([name] {
    if (zarnsetpreset(name.c_str()) < 0) {
      fprintf(stderr, "zarnshot: preset %s: ", name.c_str());
      zarnputs(stderr, readout.note);
      zarnfailed = 1;
    }
  });
  return 0;
}

// The unit system of the name that follows.
static int zarntakeunits(zarnwords& w, const zarnaction& a, std::function<void()>*) {
  if (w.i >= w.argc || zarnunitfind(w.argv[w.i]) < 0)
    return usage(("missing or unknown unit system (" + zarnnames(true, ", ") + ") after").c_str(),
                 a.name);
  std::string name = w.argv[w.i++];
  headless_push_call([name] { zarnsetunits(name.c_str()); });
  return 0;
}

// The speed factor that follows, from now on.
static int zarntakespeed(zarnwords& w, const zarnaction& a, std::function<void()>*) {
  double f;
  if (!zarnreal(w, SPEEDMIN, SPEEDMAX, &f))
    return usage("missing or bad speed (1/64 to 2^20) after", a.name);
  headless_push_call([f] { zarnsetspeed(f); });
  return 0;
}

// zarnshot's actions, in the order the help gives them.
static const zarnaction actions[] = {
    {"get", "", "the five menu commands", -1, false, IDM_GET, zarntakecommand},
    {"run", "", nullptr, -1, false, IDM_RUN, zarntakecommand},
    {"stop", "", nullptr, -1, false, IDM_STOP, zarntakecommand},
    {"reset", "", nullptr, -1, false, IDM_RESET, zarntakecommand},
    {"quit", "", nullptr, -1, false, IDM_QUIT, zarntakecommand},
    {"press", "X Y", "the left button and the pointer, client coordinates", -1, true, 1,
     zarntakepointer},
    {"move", "X Y", nullptr, -1, true, 0, zarntakepointer},
    {"release", "", nullptr, -1, true, 0, zarntakerelease},
    {"key", "K",
     "a key: a letter, a digit, [, ], ,, ., /, ? (Shift and /), LEFT, RIGHT, UP, DOWN, ESC, F1, "
     "PLUS (or =) or MINUS (or -), after any of SHIFT+, CTRL+ and ALT+",
     -1, true, 0, zarntakekey},
    {"close", "", "the close box", -1, true, 0, zarntakeclose},
    {"abort-at", "N", "the next run sees a fresh press at its Nth poll", -1, false, 0,
     zarntakeabort},
    {"at", "N EVENT", "the event comes just before the next run's Nth poll", -1, false, 0,
     zarntakeat},
    {"scale", "F", "the picture from now on at scale F, 0.5 to 4", -1, false, 0, zarntakescale},
    {"png", "FILE", "the client area as a PNG picture", -1, false, 0, zarntakepng},
    {"band", "", "prints the readout band's lines on stdout", -1, false, 0, zarntakeband},
    {"split", "",
     "prints the splitting chart's points (s,dE,law a line) and the lines under the chart on "
     "stdout",
     -1, false, 0, zarntakesplit},
    {"crossing", "",
     "prints the crossing chart's points (eps,E1,E2,twolevel a line, twolevel the two-level "
     "splitting) on stdout",
     -1, false, 0, zarntakecrossing},
    {"preset", "NAME", "reads and solves the preset", 0, false, 0, zarntakepreset},
    {"units", "NAME", "the numbers in the unit system", 1, false, 0, zarntakeunits},
    {"speed", "F", "the speed factor of runs from now on, 1/64 to 2^20", -1, false, 0,
     zarntakespeed},
    {"bias", "E", "the bias eps (the right-hand floor) from now on, in the program's energy unit",
     -1, false, 0, zarntakebias},
};
static const int NACTION = (int)(sizeof actions / sizeof *actions);

// The action of that name, or null.
static const zarnaction* zarnfind(const char* name) {
  for (const zarnaction& a : actions)
    if (strcmp(a.name, name) == 0) return &a;
  return nullptr;
}

std::string zarnshotaction(int i) {
  if (i < 0 || i >= NACTION) return "";
  return std::string(actions[i].name) + (actions[i].args[0] ? " " : "") + actions[i].args;
}

// Says what is wrong on stderr, with the usage line: every action as the help names it.
static int usage(const char* what, const char* action) {
  fprintf(stderr, "zarnshot: %s: %s\n", what, action);
  std::string all;
  for (int i = 0; i < NACTION; ++i) all += (i ? ", " : "") + zarnshotaction(i);
  fprintf(stderr, "usage: zarnshot ACTION...  (%s)\n", all.c_str());
  return 2;
}

void zarnshothelp(void) {
  // The column the help's texts start at, and the width its lines wrap at.
  const int col = 33, width = 86;
  printf("Usage: zarnshot ACTION...\n"
         "Runs zarn without a window in the current directory (datfil/zarn.beg is read, or the\n"
         "installed default where the directory has none, and zarn.out written as the window\n"
         "does) and performs the actions in order:\n"
         "\n");
  for (int i = 0; i < NACTION;) {
    const zarnaction& a = actions[i];
    std::string head = zarnshotaction(i);
    while (++i < NACTION && !actions[i].help) head += ", " + zarnshotaction(i);
    std::string text = a.help;
    if (a.names >= 0) text += " " + zarnnames(a.names == 1, " or ");
    zarnhelprow(head.c_str(), text.c_str(), col, width);
  }
  printf("\n");
  zarnhelprow("-h, --help", "print this help and exit", col, width);
  zarnhelprow("-V, --version", "print the version and exit", col, width);
  printf("\n"
         "Example: zarnshot get png get.png press 580 80 move 565 80 release run png run.png\n");
}

int zarnscript(int argc, char** argv) {
  zarnwords w = {argc, argv, 1, std::make_shared<zarnplan>(), false};
  zarnbutton(w.plan);
  while (w.i < argc) {
    const char* name = argv[w.i++];
    const zarnaction* a = zarnfind(name);
    if (!a) return usage("unknown action", name);
    std::function<void()> ev;
    if (int rc = a->take(w, *a, &ev)) return rc;
    if (ev) headless_push_call(ev);
  }
  return 0;
}
