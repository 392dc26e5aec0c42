// SPDX-License-Identifier: GPL-3.0-or-later
// preset.cpp: the presets (a shipped parameter file with its unit system), the choice of the
// unit system, the speed of a run, and their keys.
#include "zarnunits.h"
#include "zarnmap.h"

#include <cmath>
#include <cstdio>
#include <cstring>

static int32_t kpending; // 1 + the preset chosen before the window existed, 0 for none

// A preset: its name, which names its parameter file datfil/NAME.beg too, the unit system it is
// shown in, and its bias: the eps at which the two wells' own lowest levels lie d0 delta0 (the
// splitting at eps = 0) and j joules apart, none where both are 0. NOTE: the page embeds every
// datfil/*.beg, and the install copies them.
struct preset_t {
  const char* name;
  const char* units;
  double d0, j;
};
// The ammonia molecule's axis held along a field of 10 kV/cm: its dipole of 1.4718 D (in C m,
// a debye being 1e-21 / c) takes 2 mu E between the two orientations. The GaAs wells biased so
// far that in the two-level picture half of the particle crosses.
static const double FIELDJ = 2 * 1.4718 * (1e-21 / CLIGHT) * 1e6;
static const preset_t presets[] = {
    {"electron", "electron", 0, 0}, {"gaas", "gaas", 0, 0},
    {"ammonia", "ammonia", 0, 0},   {"ammonia-field", "ammonia", 0, FIELDJ},
    {"gaas-biased", "gaas", 1, 0},
};
static const int NPRESET = (int)(sizeof presets / sizeof *presets);
static int32_t kpreset = -1; // the preset chosen last, -1 for none: the file's own well
static double kpreseps;      // its bias, 0 for none
static int32_t kchosen = -1; // the unit system chosen last with U or by its name, -1 for none

// What the parameter file's reader fills, kept to be put back.
struct readrec_t {
  wellpar_t w;
  plotpar_t p;
  uint32_t c[6];
  char err[sizeof zarnerr], warn[sizeof zarnwarn], terr[sizeof trcerr], from[sizeof zarnfrom];
  int32_t lv, end;
};

// Keeps what the reader fills.
static void zarnkeep(readrec_t* r) {
  r->w = wellpar;
  r->p = plotpar;
  memcpy(r->c, clrref, sizeof r->c);
  memcpy(r->err, zarnerr, sizeof r->err);
  memcpy(r->warn, zarnwarn, sizeof r->warn);
  memcpy(r->terr, trcerr, sizeof r->terr);
  memcpy(r->from, zarnfrom, sizeof r->from);
  r->lv = kprlv;
  r->end = kreadend;
}

// Puts back what the reader fills.
static void zarnput(const readrec_t* r) {
  wellpar = r->w;
  plotpar = r->p;
  memcpy(clrref, r->c, sizeof r->c);
  memcpy(zarnerr, r->err, sizeof r->err);
  memcpy(zarnwarn, r->warn, sizeof r->warn);
  memcpy(trcerr, r->terr, sizeof r->terr);
  memcpy(zarnfrom, r->from, sizeof r->from);
  kprlv = r->lv;
  kreadend = r->end;
}

// The user's own well, kept when a preset first replaces it: the parameter file's records with
// the shape as the user left it (dragged or not), its unit system and whether it was solved.
static struct {
  bool kept;
  readrec_t r;
  int32_t units, solved;
  double eps;
} own;

// The shape the preset chosen before the window is first solved in (zarnpageshape); NaN where
// its file's value stands.
static double pendshape[3] = {NAN, NAN, NAN};

void zarnpageshape(double uu, double ww, double ss) {
  pendshape[0] = uu, pendshape[1] = ww, pendshape[2] = ss;
}

// Solves the working shape as a drag step does, and puts the width handle's last x at it.
static void zarnsolvew(void) {
  wellpar_t& w = wellpar;
  zarneps(w.uu, w.ww, w.ss);
  dragstate.ixlast = itrunc(zarnwhx(w.ww, w.ss));
}

// Solves the shape asked for before the window in place of the file's, once.
static void zarnpendshape(void) {
  wellpar_t& w = wellpar;
  double* v[3] = {&w.uu, &w.ww, &w.ss};
  bool any = false;
  for (int k = 0; k < 3; ++k)
    if (std::isfinite(pendshape[k])) *v[k] = pendshape[k], any = true;
  pendshape[0] = pendshape[1] = pendshape[2] = NAN;
  if (any) zarnsolvew();
}

// Frames per second of a run, and the seconds one period lasts after the fitting key.
static const double FPS = 60, FITSECONDS = 4;

void zarnlessonzero(void) {
  kunits = 0;
  epsbias = 0;
  kpreset = -1;
  kpreseps = 0;
  kchosen = -1;
  kpending = 0;
  pendshape[0] = pendshape[1] = pendshape[2] = NAN;
  own.kept = false;
}

// Shows the numbers again after a change of the unit system or the speed: the readout, the
// splitting chart's axes, and the tunnelling chart while it holds no curve yet.
// NOTE: a curve already drawn keeps the axis labels it was started with, until the next solve.
static void zarnrelabel(bool split) {
  if (!drawobj.hdc) return;
  if (readout.ksolved && split) zarnsidechart();
  if (readout.ksolved && !readout.kchart) zarnchartnew();
  zarnread();
}

int zarnsetunits(const char* name) {
  int k = zarnunitfind(name);
  if (k < 0) return -1;
  kunits = kchosen = k;
  zarnrelabel(true);
  return 0;
}

// Makes the pens again in the colours read, where a colour has changed.
static void zarnrepen(const uint32_t* was) {
  for (int k = 0; k < 6; ++k)
    if (clrref[k] != was[k]) {
      DeleteObject(drawobj.pen[k]);
      drawobj.pen[k] = CreatePen(PS_SOLID, 1, clrref[k]);
    }
}

int zarnpresetfind(const char* name) {
  for (int i = 0; i < NPRESET; ++i)
    if (strcmp(presets[i].name, name) == 0) return i;
  return -1;
}

const char* zarnpresetname(int i) {
  return i >= 0 && i < NPRESET ? presets[i].name : nullptr;
}

int zarnpresetnow(void) {
  return kpreset;
}

double zarnpresetbias(void) {
  return kpreset < 0 ? 0 : kpreseps;
}

// The bias of preset i for the shape its file gives, just read (the crossing points' delta0 of
// that shape); 0 for a preset without one, NaN where no eps gives it.
static double zarnpreseteps(int i) {
  const preset_t& p = presets[i];
  const wellpar_t& w = wellpar;
  if (p.d0 == 0 && p.j == 0) return 0;
  zarncrosspts(w.uu0, w.ww0, w.ss0, false);
  double eu = zarneunit(zarnunitfind(p.units));
  double eff = p.d0 * eigsol.cross.delta0 + (eu > 0 ? p.j / eu : 0);
  return zarnbiasfor(w.uu0, w.ww0, w.pi, eff);
}

int zarnpresetunits(int i) {
  return i >= 0 && i < NPRESET ? zarnunitfind(presets[i].units) : -1;
}

std::string zarnnames(bool units, const char* last) {
  int n = units ? NUNITS : NPRESET;
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i > 0) s += i < n - 1 ? ", " : last;
    s += units ? unitsys[i].name : presets[i].name;
  }
  return s;
}

// Reads the parameter file path, or datfil/zarn.beg when it is null, over the records, keeping
// in was what it replaced. A file that cannot be read whole leaves every record the reader fills
// as it was, and the note says that what is not used and why: -2 then, else 0.
static int zarnreadover(const char* path, const char* what, readrec_t* was) {
  zarnkeep(was);
  if ((path ? zarnbegfrom(path) : zarnbeg()) == 0) return 0;
  snprintf(readout.note, sizeof readout.note, "%s is not used: %.150s", what, zarnerr);
  zarnput(was);
  if (drawobj.hdc) zarnread();
  return -2;
}

int zarnsetpreset(const char* name) {
  int i = zarnpresetfind(name);
  if (i < 0) return -1;
  readrec_t was;
  char what[40], file[48];
  snprintf(what, sizeof what, "the preset %s", name);
  snprintf(file, sizeof file, "datfil/%s.beg", presets[i].name);
  if (zarnreadover(file, what, &was) != 0) return -2;
  if (kpreset < 0 && drawobj.hdc) own = {true, was, kunits, readout.ksolved, epsbias};
  kpreset = i;
  kunits = zarnpresetunits(i);
  double e = zarnpreseteps(i);
  epsbias = kpreseps = std::isfinite(e) ? e : 0;
  if (!drawobj.hdc) {
    kpending = i + 1;
    return 0;
  }
  zarnrepen(was.c);
  zarnget();
  return 0;
}

// True when the file just read gives the records the user's own well was kept with: the file is
// as it was then, however its well was reshaped since.
static bool zarnsamefile(const readrec_t* r) {
  wellpar_t w = wellpar;
  w.uu = r->w.uu, w.ww = r->w.ww, w.ss = r->w.ss;
  return memcmp(&w, &r->w, sizeof w) == 0 && memcmp(&plotpar, &r->p, sizeof plotpar) == 0 &&
         memcmp(clrref, r->c, sizeof clrref) == 0 && kprlv == r->lv;
}

// The user's own well, in the cycle of N after the presets: datfil/zarn.beg read again as it is
// now. Where it reads as it did when a preset replaced the well, the well comes back as the user
// left it (the shape as dragged, its unit system, solved where it was), and a note says so; an
// edited file's well is
// solved as Get does, in the unit system chosen last with U or by name, else in the program's
// own, and a note says that the file was read again. A file that cannot be read whole leaves
// what was there, and the note says why.
static void zarnsetown(void) {
  readrec_t was;
  char name[PATH_MAX];
  if (zarnreadover(nullptr, "the file's well", &was) != 0) return;
  kpreset = -1;
  if (own.kept && zarnsamefile(&own.r)) {
    zarnput(&own.r);
    kunits = own.units;
    epsbias = own.eps;
    zarnrepen(was.c);
    if (own.solved)
      zarnsolvew();
    else
      zarnget();
    snprintf(readout.note, sizeof readout.note,
             "%.180s is as it was: the well is back as it was left",
             zarnname(zarnfrom, true, name, sizeof name));
    zarnread();
    return;
  }
  own.kept = false;
  kunits = kchosen >= 0 ? kchosen : 0;
  epsbias = 0;
  zarnrepen(was.c);
  zarnget();
  snprintf(readout.note, sizeof readout.note, "%.180s is read again",
           zarnname(zarnfrom, true, name, sizeof name));
  zarnread();
}

void zarnpresetopen(void) {
  int i = kpending - 1, k = kunits;
  double e = epsbias;
  kpending = 0;
  if (i < 0) return;
  // The records hold datfil/zarn.beg now: the user's own well, kept as the preset replaces it.
  kpreset = -1;
  // A unit system and a bias chosen after the preset stay chosen.
  if (zarnsetpreset(presets[i].name) == 0) zarnpendshape();
  if (kunits != k) zarnsetunits(unitsys[k].name);
  if (epsbias != e) zarnsetbias(e);
}

void zarnsetspeed(double f) {
  f = f < SPEEDMIN ? SPEEDMIN : f > SPEEDMAX ? SPEEDMAX : f;
  // From the frame on the window, or the step the run is at when there is none.
  int32_t n = frame.step > 0 ? frame.step : tdstate.istp;
  speed.t0 = zarnsteptime(n);
  speed.i0 = n;
  speed.f = f;
  // Crossings are counted in steps, which have another length now.
  zarnmeasnew();
  zarnrelabel(false);
}

// Sets the speed at which one predicted period lasts FITSECONDS at FPS frames a second; a note
// when the period is not known.
static void zarnfitspeed(void) {
  double t = zarnperiod() * speed.f; // the period in steps at speed 1
  if (t > 0) {
    zarnsetspeed(t / (FITSECONDS * FPS));
    return;
  }
  snprintf(readout.note, sizeof readout.note, "F fits the speed to the period: there is none yet");
  if (drawobj.hdc) zarnread();
}

bool zarnspeedkey(WPARAM vk) {
  if (vk == VK_OEM_PLUS || vk == VK_ADD)
    zarnsetspeed(2 * speed.f);
  else if (vk == VK_OEM_MINUS || vk == VK_SUBTRACT)
    zarnsetspeed(speed.f / 2);
  else if (vk == 'F')
    zarnfitspeed();
  else
    return false;
  return true;
}

bool zarnlessonkey(WPARAM vk, bool shift) {
  if (vk == 'N') {
    // The presets, then the user's own well (at NPRESET), then the first preset again.
    int now = kpreset < 0 ? NPRESET : kpreset, i = (now + (shift ? NPRESET : 1)) % (NPRESET + 1);
    if (i == NPRESET)
      zarnsetown();
    else
      zarnsetpreset(presets[i].name);
  } else if (vk == 'U') {
    kunits = kchosen = (kunits + (shift ? NUNITS - 1 : 1)) % NUNITS;
    zarnrelabel(true);
  } else {
    return false;
  }
  return true;
}
