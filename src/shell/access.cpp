// SPDX-License-Identifier: GPL-3.0-or-later
// access.cpp: what the program says to someone who does not see the picture, for the page and
// the window alike: the sliders' names, the readout band as it is read aloud, what is said when
// a run starts or the lesson changes, the description of the picture in words, the messages and
// the list of keys. Everything is composed from the program's texts for the page
// (zarnpagestate), so that the page and the window say the same.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "jsonread.h"
#include "jsonstr.h"
#include "zarnwin.h"

namespace {

using std::string;

// A share as a percentage with one decimal, "-" for none.
string pct(const jval& v) {
  if (v.k != jval::NUM) return "-";
  char b[64];
  std::snprintf(b, sizeof b, "%.1f%%", 100 * v.n);
  return b;
}

// The speed factor as the band writes it: whole from 100 on, a power of two below 1 as a
// fraction, else to 3 digits (x3604, x4, x1/4, x0.449); the times sign is Latin-1's.
string factor(double f) {
  char b[64];
  double k = std::log2(f);
  if (f < 1 && k == std::floor(k))
    std::snprintf(b, sizeof b,
                  "\xD7"
                  "1/%.0f",
                  std::exp2(-k));
  else if (f >= 100)
    std::snprintf(b, sizeof b, "\xD7%.0f", std::floor(f + 0.5));
  else
    std::snprintf(b, sizeof b, "\xD7%.3g", f);
  return b;
}

bool digit(char c) {
  return c >= '0' && c <= '9';
}

// The length of a number at p, as -1.5, .5, 2. or 1e-3 are written, greedy; with range set, the
// longest that a ".." follows (its dot left out where the dot begins the ".."); 0 for none.
size_t number(const char* p, bool range) {
  size_t i = p[0] == '-';
  size_t whole = 0;
  while (digit(p[i + whole])) ++whole;
  size_t n = i + whole;
  if (whole && p[n] == '.') {
    ++n;
    while (digit(p[n])) ++n;
  } else if (!whole) {
    if (p[n] != '.' || !digit(p[n + 1])) return 0;
    for (++n; digit(p[n]);) ++n;
  }
  if (p[n] == 'e') {
    size_t e = n + 1 + (p[n + 1] == '+' || p[n + 1] == '-');
    if (digit(p[e])) {
      for (n = e; digit(p[n]);) ++n;
    }
  }
  if (!range || strncmp(p + n, "..", 2) == 0) return n;
  // A dot right after the digits may be the first of the "..".
  if (whole && p[i + whole] == '.' && n == i + whole + 1 && p[n] == '.') return i + whole;
  return 0;
}

// A text as it is read aloud: "+/-" and ranges "a..b" (with an "in" before them) in words.
string spoken(const string& t) {
  string out;
  for (size_t i = 0; i < t.size();) {
    size_t pm = t.compare(i, 3, "+/-") == 0 ? 3 : 0;
    if (std::isspace((unsigned char)t[i])) {
      size_t j = i;
      while (j < t.size() && std::isspace((unsigned char)t[j])) ++j;
      if (t.compare(j, 3, "+/-") == 0) i = j, pm = 3;
    }
    if (pm) {
      for (i += 3; i < t.size() && std::isspace((unsigned char)t[i]);) ++i;
      out += " plus or minus ";
      continue;
    }
    bool word = i == 0 || !(std::isalnum((unsigned char)t[i - 1]) || t[i - 1] == '_');
    size_t at = word && t.compare(i, 3, "in ") == 0 ? i + 3 : i;
    size_t a = number(t.c_str() + at, true);
    size_t b = a ? number(t.c_str() + at + a + 2, false) : 0;
    if (!b && at != i) {
      at = i;
      a = number(t.c_str() + at, true);
      b = a ? number(t.c_str() + at + a + 2, false) : 0;
    }
    if (b) {
      out += "from " + t.substr(at, a) + " to " + t.substr(at + a + 2, b);
      i = at + a + 2 + b;
      continue;
    }
    out += t[i++];
  }
  return out;
}

// The band's lines as one text to read: each line's items (set apart by runs of blanks) joined
// by commas, the lines by full stops.
string bandtext(const jval& band) {
  string all;
  for (const jval& l : band.a) {
    string line, item;
    const string& s = l.s;
    size_t i = 0, n = s.size();
    while (i < n && std::isspace((unsigned char)s[i])) ++i;
    while (n > i && std::isspace((unsigned char)s[n - 1])) --n;
    for (; i < n; ++i) {
      if (std::isspace((unsigned char)s[i]) && std::isspace((unsigned char)s[i + 1])) {
        while (std::isspace((unsigned char)s[i + 1])) ++i;
        line += ", ";
      } else {
        line += s[i];
      }
    }
    if (line.empty()) continue;
    if (!all.empty()) all += ". ";
    all += line;
  }
  return spoken(all);
}

// What the Re/Im panel shows, in words: the colours alone tell its curves apart badly.
const char* const panel = "the yellow curve is the real part Re psi of the wave function of the "
                          "run at the step shown, the green curve its imaginary part Im psi. At "
                          "the start the real part holds the particle in the right-hand well and "
                          "the imaginary part is zero; as the run goes on the two parts change "
                          "shape with the phases of the two states, and the density, the sum of "
                          "their squares, moves to the left-hand well and back.";

// What the description says of the magnifier of factor f (0 for none).
string magnified(double f) {
  if (!(f > 0)) return "";
  char b[240];
  std::snprintf(b, sizeof b,
                " The two levels lie closer than two pixels of the picture: a box by the left "
                "well magnifies them %.0f times, E2 above E1, with their splitting dE.",
                f);
  return b;
}

// The description of the well and of each state, and the period, from what the picture shows.
void describe(json& j, const jval& p) {
  bool biased = p["eps"].num(0) != 0;
  string bias = biased ? string(", the right-hand well's floor raised by the bias eps = ") +
                             p["epstext"].str()
                       : "";
  j.key("well").str(("The potential: two wells of width w = " + string(p["wtext"].str()) +
                     " between outer walls of height U = " + p["utext"].str() +
                     ", set apart by a central barrier of the same height and half-width s = " +
                     p["stext"].str() + bias +
                     ". The upper half of the picture shows the potential with the two levels, "
                     "the wave functions and their squares; the lower half the density of a run." +
                     magnified(p["magnify"].num()))
                        .c_str());
  j.key("states").arr();
  const char* names[2] = {"even", "odd"};
  if (biased) names[0] = "lower", names[1] = "upper";
  for (int i = 0; i < 2; ++i) {
    const jval& st = p["states"].at(i);
    string e = "E" + std::to_string(i + 1) + " = " + st["etext"].str();
    int nodes = (int)st["nodes"].num();
    string t = "The " + string(names[i]) + " state, " + e;
    if (st["found"].num() == 2 && biased) {
      j.next().str(("The " + string(names[i]) +
                    " state: none, no two levels lie below U at this "
                    "eps.")
                       .c_str());
      continue;
    }
    if (st["found"].num() == 2)
      t += " (no " + string(names[i]) + " level lies below U: " + e + " is where its search ended)";
    t += biased   ? ": no longer the same on both sides, "
         : i == 0 ? ": the same on both sides of the centre, "
                  : ": the same on both sides with the sign changed, ";
    t += nodes == 0 ? "no node" : nodes == 1 ? "one node" : std::to_string(nodes) + " nodes";
    t += "; of its density " + pct(st["leftwell"]) + " lies in the left well, " +
         pct(st["rightwell"]) + " in the right well, " + pct(st["barrier"]) +
         " in the barrier and " + pct(st["walls"]) + " under the outer walls.";
    j.next().str(t.c_str());
  }
  j.end(']');
  double t = p["period"].num();
  string per;
  if (t > 0) {
    char b[200];
    std::snprintf(b, sizeof b,
                  biased ? "A particle put into the right-hand well tunnels toward the left-hand "
                           "one, as far as it goes in half a period, T/2 = %.0f steps, and is "
                           "back after T = %.0f steps."
                         : "A particle put into the right-hand well tunnels to the left-hand one "
                           "in half a period, T/2 = %.0f steps, and is back after T = %.0f steps.",
                  std::round(t / 2), std::round(t));
    per = b;
  }
  j.key("period").str(per.c_str());
}

// The lesson's part of the description, and what is said of each change of the lesson.
void lesson(json& j, const jval& l) {
  int unit = (int)l["unit"].num(), preset = (int)l["preset"].num(-1);
  string units = l["units"].at(unit).s, what = l["what"].s;
  string law, meas, sp;
  bool cross = l["cross"].num() > 0;
  if (l["lawsay"].s.size())
    law = string(" The splitting's law is drawn dashed over the chart's points; at this s, ") +
          l["lawsay"].s + "; " + l["halves"].s + ".";
  if (cross)
    law = " The chart right of the picture shows E1 and E2 against the bias: the exact levels "
          "avoid each other where the two wells' own levels, drawn grey, cross, and the "
          "two-level levels are dashed over them" +
          (l["crosssay"].s.size() ? "; " + l["crosssay"].s + ", " + l["crosstwo"].s : string()) +
          ".";
  string m = l["measured"].s;
  while (!m.empty() && std::isspace((unsigned char)m.back())) m.pop_back();
  while (!m.empty() && std::isspace((unsigned char)m[0])) m.erase(0, 1);
  meas = m.compare(0, 10, "T measured") == 0 ? " Measured from the run: " + m + "."
         : m.size()                          ? " The run is " + m + "."
                    : " The period is measured once a run has passed two crossings of one half.";
  double f = l["speed"].num(1);
  if (f != 1) sp = " The run goes at speed " + factor(f) + ".";
  string tr = l["transfer"].s;
  while (!tr.empty() && std::isspace((unsigned char)tr.back())) tr.pop_back();
  if (!tr.empty())
    tr = " With the bias " + l["epssay"].s + " the run no longer carries the whole particle " +
         "across: " + spoken(tr) + ".";
  j.key("lesson").str(("The numbers are in the unit system " + units + " (" + what +
                       "). The exact splitting dE = " + l["dE"].s + "." + law + meas + sp + tr)
                          .c_str());
  j.key("leads").obj();
  j.key("preset").str(preset >= 0 ? ("Preset " + l["presets"].at(preset).s).c_str()
                                  : "Your well again");
  j.key("unit").str(("Units " + units + " (" + what + ")").c_str());
  j.key("speed").str(("Speed " + factor(f)).c_str());
  j.key("width").str((string("Well width ") + l["wsay"].str()).c_str());
  j.key("eps").str((string("Bias ") + l["epssay"].str()).c_str());
  j.key("chart").str(cross ? "Chart of the levels against the bias" : "Splitting chart");
  j.end('}');
}

// The list of keys as the window shows it over the picture, one line a key.
string keylist() {
  string t;
  const MENURES& menu = menures[0];
  for (int i = 0; i < menu.nitems; ++i)
    t += string("Alt+") + menu.items[i].mnemonic + ": " + menu.items[i].text + "\n";
  for (const keyrow_t& k : zarnkeys) t += string(k.keys) + ": " + k.what + "\n";
  for (const char* line : zarnrunkeys) t += string(line) + "\n";
  return t;
}

// A rectangle of the picture, moved down by dy.
void area(json& j, const char* name, const RECT& r, int dy) {
  j.key(name).arr();
  j.next().num(r.left).next().num(r.top + dy).next().num(r.right).next().num(r.bottom + dy);
  j.end(']');
}

} // namespace

const char* zarnpagesay(int menuh) {
  static json j;
  jval st = jsonread(zarnpagestate(PAGESTATE, menuh));
  jval pic = jsonread(zarnpagestate(PAGEPICTURE, menuh));
  jval les = jsonread(zarnpagestate(PAGELESSON, menuh));
  j.s.clear();
  j.obj();
  j.key("names").obj();
  j.key("s").str("barrier half-width s").key("u").str("barrier height U");
  j.key("w").str("well width w").key("eps").str("bias eps").end('}');
  j.key("band").str(bandtext(st["band"]).c_str());
  j.key("run").str("The run starts: the particle starts in the right-hand well; Esc ends the run.");
  j.key("panel").str(panel);
  describe(j, pic);
  lesson(j, les);
  j.key("message").str(st["readerr"].str());
  j.key("keys").str(keylist().c_str()).key("keyson").num(tdstate.klist);
  // Where the focus ring goes for the controls that have no place of their own in the picture:
  // the well width around the plot, the lesson's choices around the readout band, which shows
  // them, and the picture around all of it.
  area(j, "wring", zarnarea[APLOT], menuh);
  area(j, "lessonring", zarnarea[AREAD], menuh);
  area(j, "picturering", RECT{0, 0, 1007, 690}, menuh);
  j.end('}');
  return j.s.c_str();
}
