// weblesson.cpp: what the page's lesson controls read of the program (lesson.js): the presets and
// unit systems with the ones chosen, the speed and the factor that fits one period into 4 s, the
// well width's range in the width keys' steps, and what the description adds about the last
// solve (the splitting's law beside the exact dE, the measured period beside the predicted one).
// Read-only, as webread.cpp: the page calls it while the program sleeps.
#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "web/web.h"
#include "zarnmap.h"
#include "zarnunits.h"
#include "zarnwin.h"

namespace {

// Appends a JSON string, escaped.
void str(std::string& s, const char* t) {
  s += '"';
  for (; *t; ++t) {
    unsigned char c = (unsigned char)*t;
    char b[8];
    if (c == '"' || c == '\\') {
      s += '\\';
      s += (char)c;
    } else if (c < 0x20 || c >= 0x7F) {
      std::snprintf(b, sizeof b, "\\u%04x", c);
      s += b;
    } else {
      s += (char)c;
    }
  }
  s += '"';
}

// Appends a member's name and a number (null when it is not finite).
void num(std::string& s, const char* k, double v) {
  char b[64];
  if (std::isfinite(v))
    std::snprintf(b, sizeof b, "\"%s\":%.17g,", k, v);
  else
    std::snprintf(b, sizeof b, "\"%s\":null,", k);
  s += b;
}

// Appends a member's name and a string.
void text(std::string& s, const char* k, const char* t) {
  s += '"';
  s += k;
  s += "\":";
  str(s, t);
  s += ',';
}

// An energy in the program's units as the readout shows it in the chosen system.
std::string energy(double e) {
  char b[96];
  if (kunits == 0)
    std::snprintf(b, sizeof b, "%.6g", e);
  else
    zarnshowe(b, sizeof b, e, 0, false);
  return b;
}

} // namespace

// The lesson's state as a JSON text, valid until the next call.
EMSCRIPTEN_KEEPALIVE extern "C" const char* zw_lesson(void) {
  static std::string s;
  const plotpar_t& p = plotpar;
  const wellpar_t& w = wellpar;
  char b[200];
  s = "{\"presets\":[";
  for (int i = 0; zarnpresetname(i); ++i) {
    if (i) s += ',';
    str(s, zarnpresetname(i));
  }
  s += "],\"units\":[";
  for (int k = 0; k < NUNITS; ++k) {
    if (k) s += ',';
    str(s, unitsys[k].name);
  }
  s += "],";
  num(s, "preset", zarnpresetnow());
  num(s, "unit", kunits);
  num(s, "speed", speed.f);
  num(s, "speedmin", SPEEDMIN);
  num(s, "speedmax", SPEEDMAX);
  zarnspeedtext(b, sizeof b);
  text(s, "speedtext", b);
  // The factor at which the fitting key makes one predicted period last 4 s at 60 frames a
  // second.
  double t1 = zarnperiod() * speed.f;
  num(s, "fit", t1 > 0 ? t1 / 240 : NAN);
  num(s, "solved", readout.ksolved);
  num(s, "uu", w.uu);
  num(s, "ww", w.ww);
  num(s, "ss", w.ss);
  // The width keys' step is one pixel of the picture; the widest well keeps its outer walls at
  // the width handle's right clamp.
  num(s, "wstep", p.xsc > 0 ? 1 / p.xsc : NAN);
  num(s, "wmax", p.xsc > 0 ? zarnpixx(zarnwright() + p.ix0p) - w.ss : NAN);
  std::snprintf(b, sizeof b, "w = %.3f", w.ww);
  text(s, "wtext", b);
  if (kunits) {
    char l[64];
    zarnshowl(l, sizeof l, w.ww);
    std::snprintf(b, sizeof b, "w = %.3f (%s)", w.ww, l);
  }
  text(s, "wsay", b);
  text(s, "what", unitsys[kunits].what);
  text(s, "dE", energy(eigsol.E2 - eigsol.E1).c_str());
  num(s, "law", zarnlaw(readout.uu, readout.ww, readout.ss, nullptr, nullptr));
  text(s, "lawsay", readout.splitsay[0]);
  text(s, "halves", readout.splitsay[1]);
  s += "\"splitlaw\":[";
  for (int i = 0; i < NSPLIT; ++i) {
    double v = readout.splitlaw[i];
    std::snprintf(b, sizeof b, i ? ",%.17g" : "%.17g", v);
    s += std::isfinite(v) ? b : i ? ",null" : "null";
  }
  s += "],";
  zarnmeastext(b, sizeof b);
  text(s, "measured", b);
  num(s, "ncross", permeas.ncross);
  // The keys without a letter that the lesson's controls send, in the program's codes.
  std::snprintf(b, sizeof b,
                "\"keys\":{\"plus\":%d,\"minus\":%d,\"add\":%d,\"subtract\":%d,\"narrower\":%d,"
                "\"wider\":%d}}",
                (int)VK_OEM_PLUS, (int)VK_OEM_MINUS, (int)VK_ADD, (int)VK_SUBTRACT, (int)VK_OEM_4,
                (int)VK_OEM_6);
  s += b;
  return s.c_str();
}
