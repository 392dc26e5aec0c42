// preset.cpp: the presets (a shipped parameter file with its unit system), the choice of the
// unit system, the speed of a run, and their keys.
#include "zarnunits.h"

#include <cstdio>
#include <cstring>

speed_t speed = {1, 0, 0};
static int32_t kpending; // 1 + the preset chosen before the window existed, 0 for none

// A preset: its name, its parameter file and the unit system it is shown in.
struct preset_t {
  const char* name;
  const char* file;
  const char* units;
};
enum { NPRESET = 3 };
static const preset_t presets[NPRESET] = {
    {"electron", "datfil/electron.beg", "electron"},
    {"gaas", "datfil/gaas.beg", "gaas"},
    {"ammonia", "datfil/ammonia.beg", "ammonia"},
};
static int32_t kpreset = -1; // the preset chosen last, -1 for none

// What the parameter file's reader fills, kept to be put back.
struct readrec_t {
  wellpar_t w;
  plotpar_t p;
  uint32_t c[6];
  char err[sizeof zarnerr], warn[sizeof zarnwarn], terr[sizeof trcerr];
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
  kprlv = r->lv;
  kreadend = r->end;
}

// The user's own well, kept when a preset first replaces it: the parameter file's records with
// the shape as the user left it (dragged or not), its unit system and whether it was solved.
static struct {
  bool kept;
  readrec_t r;
  int32_t units, solved;
} own;

// Frames per second of a run, and the seconds one period lasts after the fitting key.
static const double FPS = 60, FITSECONDS = 4;

void zarnlessonzero(void) {
  kunits = 0;
  kpreset = -1;
  kpending = 0;
  own.kept = false;
  speed = {1, 0, 0};
}

// Shows the numbers again after a change of the unit system or the speed: the readout, the
// splitting chart's axes, and the tunnelling chart while it holds no curve yet.
// NOTE: a curve already drawn keeps the axis labels it was started with, until the next solve.
static void zarnrelabel(bool split) {
  if (!drawobj.hdc) return;
  if (readout.ksolved && split) zarnsplitchart(&splitpts, readout.ss);
  if (readout.ksolved && !readout.kchart) zarnchartnew();
  zarnread();
}

int zarnsetunits(const char* name) {
  int k = zarnunitfind(name);
  if (k < 0) return -1;
  kunits = k;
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

int zarnsetpreset(const char* name) {
  int i = zarnpresetfind(name);
  if (i < 0) return -1;
  readrec_t was;
  zarnkeep(&was);
  if (zarnbegfrom(presets[i].file) != 0) {
    snprintf(readout.note, sizeof readout.note, "the preset %s is not used: %.150s", name, zarnerr);
    zarnput(&was);
    if (drawobj.hdc) zarnread();
    return -2;
  }
  if (kpreset < 0 && drawobj.hdc) own = {true, was, kunits, readout.ksolved};
  kpreset = i;
  kunits = zarnunitfind(presets[i].units);
  if (!drawobj.hdc) {
    kpending = i + 1;
    return 0;
  }
  zarnrepen(was.c);
  zarnget();
  return 0;
}

// Puts the user's own well back as it was left, solved (the file's shape when it was not).
static void zarnsetown(void) {
  uint32_t c[6];
  memcpy(c, clrref, sizeof c);
  zarnput(&own.r);
  kpreset = -1;
  kunits = own.units;
  zarnrepen(c);
  if (!own.solved) {
    zarnget();
    return;
  }
  wellpar_t& w = wellpar;
  if (zarneps(w.uu, w.ww, w.ss) < 0) {
    zarnquit();
    return;
  }
  dragstate.ixlast = itrunc(zarnwhx(w.ww, w.ss));
}

void zarnpresetopen(void) {
  int i = kpending - 1, k = kunits;
  kpending = 0;
  if (i < 0) return;
  // The records hold datfil/zarn.beg now: the user's own well, kept as the preset replaces it.
  kpreset = -1;
  // A unit system chosen after the preset stays chosen.
  zarnsetpreset(presets[i].name);
  if (kunits != k) zarnsetunits(unitsys[k].name);
}

void zarnsetspeed(double f) {
  f = f < SPEEDMIN ? SPEEDMIN : f > SPEEDMAX ? SPEEDMAX : f;
  // From the frame on the window, or the step the run is at when there is none.
  int32_t n = readout.idrawn > 0 ? readout.idrawn : tdstate.istp;
  speed.t0 = zarnsteptime(n);
  speed.i0 = n;
  speed.f = f;
  // Crossings are counted in steps, which have another length now.
  zarnmeasnew();
  zarnrelabel(false);
}

void zarnspeedzero(void) {
  speed.i0 = 0;
  speed.t0 = 0;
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
    // The presets in turn, then the user's own well (once a preset has replaced it), -1.
    int i = shift ? (kpreset < 0 ? NPRESET - 1 : kpreset - 1)
                  : (kpreset + 1 < NPRESET ? kpreset + 1 : -1);
    if (i < 0 && !own.kept) i = shift ? NPRESET - 1 : 0;
    if (i < 0)
      zarnsetown();
    else
      zarnsetpreset(presets[i].name);
  } else if (vk == 'U') {
    kunits = (kunits + (shift ? NUNITS - 1 : 1)) % NUNITS;
    zarnrelabel(true);
  } else {
    return false;
  }
  return true;
}
