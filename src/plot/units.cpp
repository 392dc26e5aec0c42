// units.cpp: the table of unit systems, computed from the CODATA 2018 constants, and the numbers
// of the readout, the charts and the CSV header in the system chosen.
#include "zarnunits.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// CODATA 2018: the reduced Planck constant (J s), the electron's mass and the atomic mass unit
// (kg), the electron volt (J), the Planck constant (J s) and the speed of light (m/s).
static constexpr double HBAR = 1.054571817e-34, ME = 9.1093837015e-31, AMU = 1.66053906660e-27;
static constexpr double EV = 1.602176634e-19, HPL = 6.62607015e-34, CLIGHT = 299792458.0;
// The atomic masses of 1H and 14N in u (AME2016).
static constexpr double MH = 1.00782503223, MN = 14.00307400443;

const unitsys_t unitsys[NUNITS] = {
    {"model", "the program's own units", 0, 0, "", 1, 0},
    {"electron", "an electron", ME, 1e-9, "nm", 1, 0},
    {"gaas", "an electron in GaAs (0.067 m_e)", 0.067 * ME, 10e-9, "nm", 10, 0},
    // The N atom against the plane of the three H atoms: their reduced mass.
    {"ammonia", "the N atom of NH3 against its H3 plane", 3 * MH* MN / (3 * MH + MN) * AMU,
     0.38e-10, "pm", 38, 1},
};
int32_t kunits;

int zarnunitfind(const char* name) {
  for (int k = 0; k < NUNITS; ++k)
    if (strcmp(unitsys[k].name, name) == 0) return k;
  return -1;
}

double zarneunit(int k) {
  const unitsys_t& u = unitsys[k];
  return u.mass > 0 ? HBAR * HBAR * M_PI * M_PI / (8 * u.mass * u.len * u.len) : 0;
}

double zarntunit(int k) {
  return unitsys[k].mass > 0 ? HBAR / zarneunit(k) : 0;
}

const char* zarnunum(char* buf, size_t len, double v, double u) {
  if (!(u > 0) && v != 0 && std::isfinite(v)) u = pow(10.0, floor(log10(fabs(v))) - 3);
  double dd = u > 0 ? -floor(log10(u)) : 0;
  // Digits left of the decimal point that u leaves unknown are written as zeros.
  if (dd < 0 && fabs(v) < 1e15) v = round(v / pow(10.0, -dd)) * pow(10.0, -dd);
  return zarnnum(buf, len, v, !(dd > 0) ? 0 : dd > 17 ? 17 : (int)dd);
}

// Prints "v +/- u" with u rounded up at its first digit and v to the same place.
static const char* zarnpmnum(char* buf, size_t len, double v, double u) {
  char a[48], b[48];
  double q = pow(10.0, floor(log10(u)));
  // NOTE: the factor below 1 keeps an uncertainty of exactly one digit from going up by one.
  double up = ceil(u / q * (1 - 1e-12)) * q;
  snprintf(buf, len, "%s +/- %s", zarnunum(a, sizeof a, v, u), zarnunum(b, sizeof b, up, u));
  return buf;
}

// Prints v in units of per with the symbol sym, to the digits its uncertainty u leaves; with pm
// also u ("4.3676 +/- 0.0003 meV").
static const char* zarnwith(char* buf, size_t len, double v, double u, double per, const char* sym,
                            bool pm) {
  char a[100];
  if (pm && u > 0)
    zarnpmnum(a, sizeof a, v / per, u / per);
  else
    zarnunum(a, sizeof a, v / per, u / per);
  snprintf(buf, len, "%.60s %s", a, sym);
  return buf;
}

// A unit of a scale and its symbol.
struct scale_t {
  double per;
  const char* sym;
};

// Prints v as zarnwith does in the largest of the n units (the smallest first) that it reaches.
static const char* zarnscaled(char* buf, size_t len, double v, double u, bool pm, const scale_t* sc,
                              int n) {
  int i = n - 1;
  while (i > 0 && !(fabs(v) >= sc[i].per)) --i;
  return zarnwith(buf, len, v, u, sc[i].per, sc[i].sym, pm);
}

const char* zarnshowe(char* buf, size_t len, double e, double u, bool pm) {
  double j = zarneunit(kunits);
  if (unitsys[kunits].kcm) return zarnwith(buf, len, e * j, u * j, HPL * CLIGHT * 100, "cm^-1", pm);
  // NOTE: meV below 0.1 eV only: "0.9401 eV" reads better than "940.1 meV".
  if (fabs(e * j) >= 0.1 * EV) return zarnwith(buf, len, e * j, u * j, EV, "eV", pm);
  return zarnwith(buf, len, e * j, u * j, 1e-3 * EV, "meV", pm);
}

const char* zarnshowt(char* buf, size_t len, double t, double u, bool pm) {
  static const scale_t sc[] = {{1e-15, "fs"}, {1e-12, "ps"}, {1e-9, "ns"},
                               {1e-6, "us"},  {1e-3, "ms"},  {1, "s"}};
  return zarnscaled(buf, len, t, u, pm, sc, 6);
}

const char* zarnshowf(char* buf, size_t len, double f, double u, bool pm) {
  static const scale_t sc[] = {{1, "Hz"}, {1e3, "kHz"}, {1e6, "MHz"}, {1e9, "GHz"}, {1e12, "THz"}};
  return zarnscaled(buf, len, f, u, pm, sc, 5);
}

const char* zarnshowl(char* buf, size_t len, double x) {
  char a[64];
  snprintf(buf, len, "%s %s", zarnunum(a, sizeof a, x * unitsys[kunits].lper, 0),
           unitsys[kunits].lsym);
  return buf;
}

// The readout's second line: dE, also as a frequency, and T, as a time and in steps; dE and T
// with their uncertainty once it is 0.1% of them or more.
static void zarnudetext(char* s, size_t len) {
  char a[64], b[64], c[64], d[64];
  double de = fabs(eigsol.E2 - eigsol.E1), u = zarnderr(), j = zarneunit(kunits);
  if (!(de > u)) {
    snprintf(s, len, "dE = %s   T = -   ", zarnshowe(a, sizeof a, eigsol.E2 - eigsol.E1, u, true));
    return;
  }
  // T = h / dE lies within ut of t for dE within u of de.
  double t = HPL / (de * j), ut = t * u / (de - u), steps = zarnperiod();
  bool pm = u >= 1e-3 * de;
  zarnshowe(a, sizeof a, eigsol.E2 - eigsol.E1, u, pm);
  zarnshowf(b, sizeof b, de * j / HPL, u * j / HPL, pm);
  zarnshowt(c, sizeof c, t, ut, pm);
  double us = fmax(1.0, steps * u / (de - u));
  if (steps > 0 && pm)
    zarnpmnum(d, sizeof d, steps, us);
  else if (steps > 0)
    zarnunum(d, sizeof d, steps, us);
  else
    snprintf(d, sizeof d, "-");
  snprintf(s, len, "dE = %s, dE/h = %s   T = %s (%s steps)   ", a, b, c, d);
}

void zarnuread(void) {
  char s[420], a[64], b[64], c[64];
  double tol = zarnderr() / 2;
  snprintf(s, sizeof s, "%s   U = %s  w = %s  s = %s   ", unitsys[kunits].name,
           zarnshowe(a, sizeof a, readout.uu, 0, false), zarnshowl(b, sizeof b, readout.ww),
           zarnshowl(c, sizeof c, readout.ss));
  int32_t x = zarntext(8, 628, clrref[0], s, false);
  // An energy that is no level is shown in the axis colour.
  snprintf(s, sizeof s, "E1 = %s  ", zarnshowe(a, sizeof a, eigsol.E1, tol, false));
  x = zarntext(x, 628, clrref[eigfind.kfound[0] == 2 ? 5 : 1], s, false);
  snprintf(s, sizeof s, "E2 = %s", zarnshowe(a, sizeof a, eigsol.E2, tol, false));
  zarntext(x, 628, clrref[eigfind.kfound[1] == 2 ? 5 : 2], s, false);
  int none = (eigfind.kfound[0] == 2) | (eigfind.kfound[1] == 2) << 1;
  if (none)
    snprintf(s, sizeof s, "no %s level below U   ",
             none == 3   ? "even or odd"
             : none == 1 ? "even"
                         : "odd");
  else
    zarnudetext(s, sizeof s);
  size_t n = strlen(s);
  zarnspeedtext(s + n, sizeof s - n);
  x = zarntext(8, 648, clrref[5], s, false);
  if (readout.idrawn > 0) {
    double left = zarnleft(readout.idrawn);
    double t = zarnsteptime(readout.idrawn) * wellpar.dph * zarntunit(kunits);
    snprintf(s, sizeof s, "step %d/%d  t = %s  ", readout.idrawn, plotpar.nstp,
             zarnshowt(a, sizeof a, t, 0, false));
    n = strlen(s);
    if (left >= 0)
      snprintf(s + n, sizeof s - n, "left %.0f%%", 100 * left);
    else
      snprintf(s + n, sizeof s - n, "left -");
    zarntext(x, 648, clrref[0], s, false);
  }
  // The last line: the export or run note, else the notes on the levels, else the reader's and
  // the trace's failures, else the note on a well too wide.
  char e[420];
  zarnnotes(s, sizeof s);
  zarnwarns(e, sizeof e);
  if (readout.note[0])
    zarntext(8, 668, zarnnotecolor(), readout.note, false);
  else if (s[0])
    zarntext(8, 668, zarnnotecolor(), s, false);
  else if (e[0])
    zarntext(8, 668, 0xFFFFFF, e, false);
  else if (zarnwide(s, sizeof s), s[0])
    zarntext(8, 668, zarnnotecolor(), s, false);
}

void zarnspeedtext(char* s, size_t len) {
  s[0] = 0;
  if (speed.f == 1) return;
  // Whole from 100 on; below, a power of two as it is (x0.015625), a fitted factor to 3 digits.
  bool two = speed.f == ldexp(1.0, ilogb(speed.f));
  snprintf(s, len,
           speed.f >= 100 ? "speed x%.0f   "
           : two          ? "speed x%g   "
                          : "speed x%.3g   ",
           speed.f);
}

double zarnchartunit(const char** sym) {
  double j = zarneunit(kunits);
  *sym = kunits == 0 ? "" : unitsys[kunits].kcm ? "cm^-1" : "meV";
  return kunits == 0 ? 1 : unitsys[kunits].kcm ? j / (HPL * CLIGHT * 100) : j / (1e-3 * EV);
}

int zarnunithead(FILE* f) {
  if (kunits == 0) return 0;
  const unitsys_t& u = unitsys[kunits];
  double j = zarneunit(kunits);
  return fprintf(f,
                 "# units: %s, %s, m = %.9g kg; x, U, w, s, E and psi are in the program's "
                 "units: length unit L0 = %.9g m, energy unit hbar^2 pi^2/(8 m L0^2) = %.9g J "
                 "= %.9g eV = %.9g cm^-1, one step = hbar dph/E_unit = %.9g s\n",
                 u.name, u.what, u.mass, u.len, j, j / EV, j / (HPL * CLIGHT * 100),
                 zarntunit(kunits) * wellpar.dph);
}
