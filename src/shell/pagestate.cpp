// SPDX-License-Identifier: GPL-3.0-or-later
// pagestate.cpp: what the page reads of the program for its own elements (buttons, sliders, the
// spoken readout, the description of the picture and the lesson's controls): the program's
// records as JSON texts, read-only, and the handles' reach for a shape the page's address asks
// for. The page asks while the program sleeps; nothing here draws or changes a record, but for
// the speed an address asks for, which the page sets before the program starts, and the unit
// system the page chooses by its name.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "jsonstr.h"
#include "zarnunits.h"
#include "zarnwin.h"
#include "zarnmap.h"

namespace {

// A rectangle as [left, top, right, bottom], moved down by dy.
void rect(json& j, const RECT& r, int dy) {
  j.s += '[';
  j.num(r.left).next().num(r.top + dy).next().num(r.right).next().num(r.bottom + dy);
  j.s += ']';
}

// The readout's way of printing a shape's number: three decimals, 4 significant digits when it
// is too large for that.
std::string shapenum(double v) {
  char b[40];
  return zarnnum(b, sizeof b, v, 3);
}

// A shape's number as the sliders and the description give it: shapenum in the program's units,
// in a physical system the value in its units as the readout prints it ("1.500 nm").
std::string shapetext(double v, bool energy) {
  char b[64];
  if (!kunits) return shapenum(v);
  return energy ? zarnshowe(b, sizeof b, v, 0, 0) : zarnshowl(b, sizeof b, v);
}

// The share in the left well at step n, null when there is none.
double left(int32_t n) {
  double l = zarnleft(n);
  return l >= 0 ? l : NAN;
}

// The shape, the levels, the run's step and the handles' ranges and places; the drag boxes moved
// down by menuh rows into the page's frame.
void state(json& j, int menuh) {
  const plotpar_t& p = plotpar;
  const wellpar_t& w = wellpar;
  j.s = "{";
  j.key("readerr")
      .str(zarnerr)
      .key("solved")
      .num(readout.ksolved)
      .key("uu")
      .num(w.uu)
      .key("ww")
      .num(w.ww)
      .key("ss")
      .num(w.ss);
  j.key("stext").str(("s = " + shapetext(w.ss, false)).c_str());
  j.key("utext").str(("U = " + shapetext(w.uu, true)).c_str());
  j.key("E1").num(eigsol.E1).key("E2").num(eigsol.E2);
  j.key("found").s += '[';
  j.num(eigsol.find.kfound[0]).next().num(eigsol.find.kfound[1]).s += ']';
  j.key("period").num(zarnperiod()).key("step").num(frame.step).key("nstp").num(p.nstp);
  j.key("left")
      .num(frame.step > 0 && frame.left >= 0 ? frame.left : NAN)
      .key("panel")
      .num(tdstate.kpanel)
      .key("cross")
      .num(readout.kcross);
  // The handles: their ranges, and where the arrow keys take each one from, in pixels, with the
  // pixel of each end of its range.
  double s0, s1;
  int32_t x0, x1;
  zarnwrange(w.ww, &s0, &s1);
  zarnwends(w.ww, &x0, &x1);
  j.key("smin").num(s0).key("smax").num(s1);
  j.key("sx").num(itrunc(std::round(zarnwhx(w.ww, w.ss))));
  j.key("sx0").num((double)x0).key("sx1").num(x1);
  j.key("umin")
      .num(p.yscp != 0 ? zarnpixe((int64_t)p.iy0e - HMINH) : NAN)
      .key("umax")
      .num(p.yscp != 0 ? zarnpixe((int64_t)p.iy0e - HMAXH) : NAN);
  j.key("uy").num(itrunc(std::round(zarnhhy(w.uu))));
  j.key("uy0").num(p.iy0e - (double)HMINH).key("uy1").num(p.iy0e - (double)HMAXH);
  rect(j.key("box1"), dragstate.box1, menuh);
  rect(j.key("box2"), dragstate.box2, menuh);
  j.key("menuh").num(menuh);
  j.key("band").s += '[';
  for (const char* line : readout.band) j.next().str(line);
  j.s += "]}";
}

// What the picture shows: the shape as drawn, each state's level, nodes and shares, the
// splitting chart's points, the crossing chart's where it is shown, and the tunnelling chart's
// marks.
void picture(json& j) {
  j.s = "{";
  j.key("uu").num(eigsol.uu).key("ww").num(eigsol.ww).key("ss").num(eigsol.ss);
  j.key("utext").str(shapetext(eigsol.uu, true).c_str());
  j.key("wtext").str(shapetext(eigsol.ww, false).c_str());
  j.key("stext").str(shapetext(eigsol.ss, false).c_str());
  char e[64];
  j.key("eps").num(eigsol.eps).key("epstext").str(zarnshoweps(e, sizeof e, eigsol.eps));
  j.key("magnify").num(readout.magnify);
  j.key("states").s += '[';
  for (int ie = 0; ie < 2; ++ie) {
    double sh[4];
    zarnshares(ie, sh);
    j.next().s += '{';
    double e = ie == 0 ? eigsol.E1 : eigsol.E2;
    // The level as the description gives it: six decimals, in a physical system in its units to
    // the digits the search supports, as the readout prints it.
    char et[96];
    std::snprintf(et, sizeof et, std::isfinite(e) ? "%.6f" : "not a number", e);
    if (kunits && std::isfinite(e)) zarnshowe(et, sizeof et, e, zarneerr(e), 0);
    j.key("E").num(e).key("etext").str(et).key("found").num(eigsol.find.kfound[ie]);
    j.key("nodes").num(zarnnodes(ie)).key("leftwell").num(sh[0]).key("rightwell").num(sh[1]);
    j.key("barrier").num(sh[2]).key("walls").num(sh[3]);
    j.s += '}';
  }
  j.s += ']';
  j.key("split").s += '[';
  for (int i = 0; i < NSPLIT; ++i) {
    j.next().s += '[';
    j.num(readout.splitss[i]).next().num(readout.splitde[i]).next().num(readout.splitub[i]);
    j.s += ']';
  }
  j.s += ']';
  // The crossing chart's points where it is shown: the bias, E1, E2 and the two-level splitting.
  const crosspts_t& c = eigsol.cross;
  j.key("crossing").s += '[';
  for (int i = 0; readout.kcross && c.kref == 0 && i < NBIASX; ++i) {
    j.next().s += '[';
    j.num(c.eps[i]).next().num(c.e1[i]).next().num(c.e2[i]).next().num(c.two[i]);
    j.s += ']';
  }
  j.s += ']';
  // The tunnelling chart's marks: every half period up to the last step (the first 20) where the
  // frames can follow the motion, then the last step, each with the share in the left well there.
  double t = zarnperiod();
  int32_t n = plotpar.nstp;
  j.key("nstp").num(n).key("period").num(t).key("marks").s += '[';
  for (int m = 1; t > 0 && zarnfollow() && m * t / 2 <= n && m <= 20; ++m) {
    int32_t k = itrunc(std::round(m * t / 2));
    j.next().s += '[';
    j.num(m).next().num(k).next().num(left(k)).s += ']';
  }
  if (n > 0) {
    j.next().s += '[';
    j.num(0).next().num(n).next().num(left(n)).s += ']';
  }
  j.s += "]}";
}

// The names of the presets and of the unit systems, in their order.
void lists(json& j) {
  j.key("presets").s += '[';
  for (int i = 0; zarnpresetname(i); ++i) j.next().str(zarnpresetname(i));
  j.s += ']';
  j.key("units").s += '[';
  for (int k = 0; k < NUNITS; ++k) j.next().str(unitsys[k].name);
  j.s += ']';
}

// An energy in the program's units as the readout shows it in the chosen system.
std::string energy(double e) {
  char b[96];
  if (kunits == 0)
    std::snprintf(b, sizeof b, "%.6g", e);
  else
    zarnshowe(b, sizeof b, e, 0, 0);
  return b;
}

// The lesson's controls: the presets and unit systems with the ones chosen, the speed and the
// factor that fits one period into 4 s, the well width's range in the width keys' steps, and what
// the description adds about the last solve (the splitting's law beside the exact dE, the
// measured period beside the predicted one).
void lesson(json& j) {
  const plotpar_t& p = plotpar;
  const wellpar_t& w = wellpar;
  char b[200];
  j.s = "{";
  lists(j);
  j.key("preset").num(zarnpresetnow()).key("unit").num(kunits).key("speed").num(speed.f);
  j.key("speedmin").num(SPEEDMIN).key("speedmax").num(SPEEDMAX);
  zarnspeedtext(b, sizeof b);
  j.key("speedtext").str(b);
  // The factor at which the fitting key makes one predicted period last 4 s at 60 frames a
  // second.
  double t1 = zarnperiod() * speed.f;
  j.key("fit").num(t1 > 0 ? t1 / 240 : NAN).key("solved").num(readout.ksolved);
  j.key("uu").num(w.uu).key("ww").num(w.ww).key("ss").num(w.ss);
  // The width keys' step is one pixel of the picture; the widest well keeps its outer walls at
  // the width handle's right clamp.
  j.key("wstep").num(p.xsc > 0 ? 1 / p.xsc : NAN);
  j.key("wmax").num(p.xsc > 0 ? zarnpixx(zarnwright() + p.ix0p) - w.ss : NAN);
  std::string wt = "w = " + shapetext(w.ww, false);
  j.key("wtext").str(wt.c_str()).key("wsay").str(wt.c_str()).key("what").str(unitsys[kunits].what);
  j.key("dE").str(energy(eigsol.E2 - eigsol.E1).c_str());
  j.key("law").num(zarnlaw(eigsol.uu, eigsol.ww, eigsol.ss, nullptr, nullptr));
  j.key("lawsay").str(readout.splitsay[0]).key("halves").str(readout.splitsay[1]);
  // The chart in the splitting chart's place (1 the crossing chart), and the lines under it.
  j.key("cross").num(readout.kcross);
  j.key("crosssay").str(readout.crosssay[0]).key("crosstwo").str(readout.crosssay[1]);
  j.key("splitlaw").s += '[';
  for (int i = 0; i < NSPLIT; ++i) j.next().num(readout.splitlaw[i]);
  j.s += ']';
  zarnmeastext(b, sizeof b);
  j.key("measured").str(b).key("ncross").num(permeas.ncross);
  // The bias: its value, the keys' step, and the crossing chart's reach in whole steps; the
  // transfer as the band gives it, in a biased well with its levels.
  double st = zarnbiasstep();
  j.key("eps").num(epsbias).key("epsstep").num(st);
  j.key("epsmin").num(std::ceil(eigsol.cross.eps0 / st) * st);
  j.key("epsmax").num(std::floor(eigsol.cross.eps1 / st) * st);
  char e[64];
  std::snprintf(b, sizeof b, "eps = %s", zarnshoweps(e, sizeof e, epsbias));
  j.key("epssay").str(b);
  b[0] = 0;
  if (eigsol.eps != 0 && eigsol.find.kfound[0] != 2 && eigsol.find.kfound[1] != 2)
    zarntranstext(b, sizeof b);
  j.key("transfer").str(b);
  // The keys without a letter that the lesson's controls send, in the program's codes.
  j.key("keys").s += '{';
  j.key("plus").num(VK_OEM_PLUS).key("minus").num(VK_OEM_MINUS).key("add").num(VK_ADD);
  j.key("subtract").num(VK_SUBTRACT).key("narrower").num(VK_OEM_4).key("wider").num(VK_OEM_6);
  j.key("lower").num(VK_OEM_COMMA).key("higher").num(VK_OEM_PERIOD);
  j.s += "}}";
}

} // namespace

const char* zarnpagestate(int what, int menuh) {
  static json j[4];
  if (what == PAGESTATE)
    state(j[0], menuh);
  else if (what == PAGEPICTURE)
    picture(j[1]);
  else if (what == PAGELESSON)
    lesson(j[2]);
  else if (what == PAGELISTS) {
    j[3].s = "{";
    lists(j[3]);
    j[3].s += '}';
  } else
    return nullptr;
  return j[what].s.c_str();
}

const char* zarnpagereach(double ww, double ss) {
  static json j;
  const plotpar_t& p = plotpar;
  double s0, s1;
  zarnwrange(ww, &s0, &s1);
  j.s = "{";
  j.key("umin").num(p.yscp != 0 ? zarnpixe((int64_t)p.iy0e - HMINH) : NAN);
  j.key("umax").num(p.yscp != 0 ? zarnpixe((int64_t)p.iy0e - HMAXH) : NAN);
  j.key("wmin").num(p.xsc > 0 ? 1 / p.xsc : NAN);
  j.key("wmax").num(p.xsc > 0 ? zarnpixx(zarnwright() + p.ix0p) - ss : NAN);
  j.key("smin").num(p.xsc > 0 ? s0 : NAN).key("smax").num(p.xsc > 0 ? s1 : NAN);
  j.s += '}';
  return j.s.c_str();
}

void zarnpagespeed(double f) {
  zarnsetspeed(f);
}

int zarnpageunits(const char* name) {
  return zarnsetunits(name);
}
