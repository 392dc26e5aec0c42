// SPDX-License-Identifier: GPL-3.0-or-later
// units.cpp: the readout's shape, its time and the speed in the unit system chosen, the splitting
// chart's energy unit, and the CSV header's line on the unit system.
#include "zarnunits.h"

#include <cmath>
#include <cstdio>
#include <cstring>

int32_t kunits;

// What the shape shown is, for the start of the readout: the preset chosen (a shipped file
// with its particle and units) or the parameter file's well, "reshaped" once it is no longer
// the file's shape, then the unit system unless it is the preset's own: "ammonia preset",
// "gaas preset reshaped in electron units", "file's well in ammonia units".
static void zarnwhat(char* s, size_t len) {
  int i = zarnpresetnow();
  bool same = eigsol.uu == wellpar.uu0 && eigsol.ww == wellpar.ww0 && eigsol.ss == wellpar.ss0;
  snprintf(s, len, "%s%s%s", i < 0 ? "file's well" : zarnpresetname(i), i < 0 ? "" : " preset",
           same ? "" : " reshaped");
  if (i >= 0 && zarnpresetunits(i) == kunits) return;
  size_t n = strlen(s);
  snprintf(s + n, len - n, " in %s units", unitsys[kunits].name);
}

void zarnushape(char* s, size_t len) {
  char a[64], b[64], c[64], w[100];
  zarnwhat(w, sizeof w);
  snprintf(s, len, "%s   U = %s  w = %s  s = %s   ", w, zarnshowe(a, sizeof a, eigsol.uu, 0, 0),
           zarnshowl(b, sizeof b, eigsol.ww), zarnshowl(c, sizeof c, eigsol.ss));
}

void zarnustep(char* s, size_t len) {
  char a[64];
  double t = zarnsteptime(frame.step) * wellpar.dph * zarntunit(kunits);
  snprintf(s, len, "t = %s   ", zarnshowt(a, sizeof a, t, 0, 0));
}

double zarnstepunit(double t, const char** sym) {
  double step = speed.f * wellpar.dph * zarntunit(kunits);
  scale_t sc = zarntscale(t * step);
  *sym = sc.sym;
  return step / sc.per;
}

void zarnspeedtext(char* s, size_t len) {
  s[0] = 0;
  if (speed.f == 1) return;
  // Whole from 100 on; below, a power of two under 1 as a fraction (x1/64), else to 3 digits.
  static const char* const times = "\xD7";
  int e = ilogb(speed.f);
  if (speed.f >= 100)
    snprintf(s, len, "speed %s%.0f   ", times, speed.f);
  else if (e < 0 && speed.f == ldexp(1.0, e))
    snprintf(s, len, "speed %s1/%.0f   ", times, ldexp(1.0, -e));
  else
    snprintf(s, len, "speed %s%.3g   ", times, speed.f);
}

double zarnchartunit(const char** sym) {
  double j = zarneunit(kunits);
  *sym = kunits == 0 ? "" : unitsys[kunits].kcm ? CM1 : "meV";
  return kunits == 0 ? 1 : unitsys[kunits].kcm ? j / WAVENUM : j / (1e-3 * EV);
}

int zarnunithead(FILE* f) {
  if (kunits == 0) return 0;
  const unitsys_t& u = unitsys[kunits];
  double j = zarneunit(kunits);
  return fprintf(f,
                 "# units: %s, %s, m = %.9g kg; x, U, w, s, E and psi are in the program's "
                 "units: length unit L0 = %.9g m, energy unit hbar^2 pi^2/(8 m L0^2) = %.9g J "
                 "= %.9g eV = %.9g cm^-1, one step = hbar dph/E_unit = %.9g s\n",
                 u.name, u.what, u.mass, u.len, j, j / EV, j / WAVENUM,
                 zarntunit(kunits) * wellpar.dph);
}
