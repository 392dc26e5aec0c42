// units.cpp: the table of unit systems, computed from the SI's and CODATA 2018's constants, and the
// numbers of the readout, the charts and the CSV header in the system chosen.
#include "zarnunits.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

// The SI of 2019 fixes the Planck constant (J s), the electron volt (J) and the speed of light
// (m/s) exactly; the reduced Planck constant is h / 2 pi, taken from them, since its CODATA value
// is h / 2 pi cut to ten digits, 1.2e-9 off. CODATA 2018: the electron's mass and the atomic
// mass unit (kg).
static constexpr double HPL = 6.62607015e-34, EV = 1.602176634e-19, CLIGHT = 299792458.0;
static constexpr double HBAR = HPL / (2 * M_PI), ME = 9.1093837015e-31, AMU = 1.66053906660e-27;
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

// A unit of a scale: how many of the quantity's base unit (J, s or Hz) it holds, and its symbol.
struct scale_t {
  double per;
  const char* sym;
};

// The largest of the n units (the smallest first) that v reaches, the smallest when none.
static scale_t zarnscale(double v, const scale_t* sc, int n) {
  int i = n - 1;
  while (i > 0 && !(fabs(v) >= sc[i].per)) --i;
  return sc[i];
}

// The symbol of the wavenumber: cm^-1 with a raised minus and one.
static const char* const CM1 = "cm" SUPMINUS "\xB9";

// The unit an energy of e joules is shown in: cm^-1 for ammonia, else eV from 0.1 eV up and meV
// below ("0.9401 eV" reads better than "940.1 meV").
static scale_t zarnescale(double e) {
  if (unitsys[kunits].kcm) return {HPL * CLIGHT * 100, CM1};
  return fabs(e) >= 0.1 * EV ? scale_t{EV, "eV"} : scale_t{1e-3 * EV, "meV"};
}

// The unit a time of t seconds is shown in.
static scale_t zarntscale(double t) {
  static const scale_t sc[] = {{1e-15, "fs"}, {1e-12, "ps"}, {1e-9, "ns"},
                               {1e-6, "us"},  {1e-3, "ms"},  {1, "s"}};
  return zarnscale(t, sc, 6);
}

// Prints v, known to within u, in the unit sc with its symbol, as the readout prints its
// numbers: with sig > 0 as "v +/- u" (u to sig digits, rounded up), else to the place of u's
// leading digit, or to four significant digits when u is 0 (a value given, not found).
static const char* zarnin(char* buf, size_t len, double v, double u, int sig, scale_t sc) {
  char a[100];
  v /= sc.per, u /= sc.per;
  if (!(u > 0) && v != 0 && std::isfinite(v)) u = pow(10.0, floor(log10(fabs(v))) - 3);
  if (sig > 0)
    zarnpm(a, sizeof a, v, u, sig, INT_MIN);
  else
    zarnknown(a, sizeof a, v, u);
  snprintf(buf, len, "%.60s %s", a, sc.sym);
  return buf;
}

const char* zarnshowe(char* buf, size_t len, double e, double u, int sig) {
  double j = zarneunit(kunits);
  return zarnin(buf, len, e * j, u * j, sig, zarnescale(e * j));
}

double zarneshown(double e, const char** sym) {
  double j = zarneunit(kunits);
  scale_t sc = kunits > 0 ? zarnescale(e * j) : scale_t{1, ""};
  *sym = sc.sym;
  return kunits > 0 ? j / sc.per : 1;
}

// Drops the zeros that end the decimals of each number in s, and a point left with none.
static void zarntrim(char* s) {
  char* w = s;
  for (const char* r = s; *r;) {
    // A decimal point has a digit on each side; the points of ".." have not.
    bool digit = r > s && r[-1] >= '0' && r[-1] <= '9';
    const char* end = r + 1;
    while (digit && *r == '.' && *end >= '0' && *end <= '9') ++end;
    if (end == r + 1) {
      *w++ = *r++;
      continue;
    }
    const char* last = end;
    while (last > r + 1 && last[-1] == '0') --last;
    if (last > r + 1)
      while (r < last) *w++ = *r++;
    r = end;
  }
  *w = 0;
}

const char* zarnshowspan(char* buf, size_t len, double lo, double hi) {
  double j = kunits > 0 ? zarneunit(kunits) : 1;
  scale_t sc = kunits > 0 ? zarnescale(fmax(fabs(lo), fabs(hi)) * j) : scale_t{1, ""};
  char a[160];
  zarnspan(a, sizeof a, lo * j / sc.per, hi * j / sc.per, 4);
  zarntrim(a);
  snprintf(buf, len, "%s%s%s", a, sc.sym[0] ? " " : "", sc.sym);
  return buf;
}

const char* zarnshowt(char* buf, size_t len, double t, double u, int sig) {
  return zarnin(buf, len, t, u, sig, zarntscale(t));
}

const char* zarnshowl(char* buf, size_t len, double x) {
  return zarnin(buf, len, x * unitsys[kunits].lper, 0, 0, {1, unitsys[kunits].lsym});
}

// What the shape shown is, for the start of the readout: the preset chosen (a shipped file
// with its particle and units) or the parameter file's well, "reshaped" once it is no longer
// the file's shape, then the unit system unless it is the preset's own: "ammonia preset",
// "gaas preset reshaped in electron units", "file's well in ammonia units".
static void zarnwhat(char* s, size_t len) {
  int i = zarnpresetnow();
  bool same = readout.uu == wellpar.uu0 && readout.ww == wellpar.ww0 && readout.ss == wellpar.ss0;
  snprintf(s, len, "%s%s%s", i < 0 ? "file's well" : zarnpresetname(i), i < 0 ? "" : " preset",
           same ? "" : " reshaped");
  if (i >= 0 && zarnpresetunits(i) == kunits) return;
  size_t n = strlen(s);
  snprintf(s + n, len - n, " in %s units", unitsys[kunits].name);
}

void zarnushape(char* s, size_t len) {
  char a[64], b[64], c[64], w[100];
  zarnwhat(w, sizeof w);
  snprintf(s, len, "%s   U = %s  w = %s  s = %s   ", w, zarnshowe(a, sizeof a, readout.uu, 0, 0),
           zarnshowl(b, sizeof b, readout.ww), zarnshowl(c, sizeof c, readout.ss));
}

void zarnudetext(char* s, size_t len) {
  static const scale_t fsc[] = {{1, "Hz"}, {1e3, "kHz"}, {1e6, "MHz"}, {1e9, "GHz"}, {1e12, "THz"}};
  char a[64], b[64], c[96], d[96];
  double de = eigsol.E2 - eigsol.E1, u = zarnderr(), j = zarneunit(kunits);
  if (!std::isfinite(u) || !std::isfinite(de)) {
    snprintf(s, len, "dE = -   T = -   ");
    return;
  }
  if (!(de > u)) {
    scale_t sc = zarnescale((de + u) * j);
    zarnbelow(a, sizeof a, de * j / sc.per, u * j / sc.per);
    snprintf(s, len, "dE < %s %s   T = -   ", a, sc.sym);
    return;
  }
  // As in the program's units, all three carry their range where T in steps does (where there
  // are no steps: where that range is 0.1% of T or more). T = h / dE lies in [lo, hi].
  int k = zarnsteptext(d, sizeof d);
  double t = HPL / (de * j), lo = HPL / ((de + u) * j), hi = HPL / ((de - u) * j);
  int sig = k > 0 || (k < 0 && hi - lo >= 2e-3 * t) ? 1 : 0;
  zarnshowe(a, sizeof a, de, u, sig);
  zarnin(b, sizeof b, de * j / HPL, u * j / HPL, sig, zarnscale(de * j / HPL, fsc, 5));
  scale_t st = zarntscale(t);
  if (!std::isfinite(hi)) {
    snprintf(c, sizeof c, "-");
  } else if (!sig) {
    zarnin(c, sizeof c, t, hi - t, 0, st);
  } else if (hi - t <= 1.1 * (t - lo)) {
    zarnin(c, sizeof c, t, hi - t, 2, st);
  } else {
    char r[80];
    zarnspan(r, sizeof r, lo / st.per, hi / st.per, 2);
    snprintf(c, sizeof c, "%s %s", r, st.sym);
  }
  snprintf(s, len, "dE = %s, dE/h = %s   T = %s (%s steps)   ", a, b, c, d);
}

void zarnustep(char* s, size_t len) {
  char a[64];
  double t = zarnsteptime(readout.idrawn) * wellpar.dph * zarntunit(kunits);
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
