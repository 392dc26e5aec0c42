// SPDX-License-Identifier: GPL-3.0-or-later
// Unit systems, presets and the speed of a run: the unit table against the CODATA constants,
// the shipped presets against the figures they are made for and against an independent root
// finder, the readout and CSV header in a physical system, and the speed keys.
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../solver/law.h"
#include "../solver/matching.h"
#include "measured.h"
#include "pngread.h"
#include "runprog.h"
#include "scratch.h"
#include "zarnunits.h"

namespace {

// The constants, written out here again: h, eV and c exact in the SI of 2019, hbar = h / 2 pi
// from them (not CODATA's ten digits of it), m_e and u from CODATA 2018.
const long double PI = 3.141592653589793238462643383279503L;
const long double EV = 1.602176634e-19L, HPL = 6.62607015e-34L, CLIGHT = 299792458.0L;
const long double HBAR = HPL / (2 * PI), ME = 9.1093837015e-31L, AMU = 1.66053906660e-27L;

// The energy unit hbar^2 pi^2 / (8 m L0^2) in joules.
long double eunit(long double m, long double l0) {
  return HBAR * HBAR * PI * PI / (8 * m * l0 * l0);
}

// The number the band writes after the text key, or with range its uncertainty ("dE = 0.00117
// +/- 0.00003 meV"), in the unit written: "T = 131.72 fs" gives 131.72e-15 for key "T = ".
double printed(const std::string& band, const std::string& key, bool range = false) {
  size_t at = band.find(key);
  if (at == std::string::npos) return NAN;
  const char* p = band.c_str() + at + key.size();
  double v, u = NAN;
  int n = 0;
  char unit[16];
  if (sscanf(p, "%lf%n", &v, &n) != 1) return NAN;
  p += n;
  if (sscanf(p, " +/- %lf%n", &u, &n) == 1) p += n;
  if (sscanf(p, " %15[a-zA-Z\x8F\xB9]", unit) != 1) return NAN;
  static const struct {
    const char* sym;
    double per;
  } units[] = {{"fs", 1e-15}, {"ps", 1e-12}, {"ns", 1e-9},
               {"THz", 1e12}, {"GHz", 1e9},  {"MHz", 1e6},
               {"meV", 1e-3}, {"eV", 1},     {"cm" SUPMINUS "\xB9", 1}};
  for (const auto& x : units)
    if (strcmp(unit, x.sym) == 0) return (range ? u : v) * x.per;
  return NAN;
}

class Units : public Scratch {
protected:
  // The program's default file and the shipped presets, in the scratch folder.
  void SetUp() override {
    Scratch::SetUp();
    write_params(params({}));
    for (int i = 0; const char* p = zarnpresetname(i); ++i) copy_shipped(p);
  }
  static std::string band(int i) { return readout.band[i]; }
};

// Each system's energy unit and step time against the constants, and against the figures that
// describe it (0.094008 eV and 7.0017 fs for an electron in 1 nm, ...).
TEST(UnitTable, FollowsFromTheConstants) {
  long double mh = 1.00782503223L, mn = 14.00307400443L, mu = 3 * mh * mn / (3 * mh + mn);
  EXPECT_NEAR((double)mu, 2.4866, 5e-5);
  const struct {
    const char* name;
    long double m, l0;
    double shown, per;  // the energy unit in units of per eV (cm^-1 when per < 0)
    double tfs, within; // hbar / E_unit in fs, to the last digit written
  } rows[] = {
      {"electron", ME, 1e-9L, 0.094008, 1, 7.0017, 1e-4},
      {"gaas", 0.067L * ME, 10e-9L, 14.031, 1e-3, 46.911, 1e-3},
      {"ammonia", mu * AMU, 0.38e-10L, 115.842, -1, 45.82, 1e-2},
  };
  EXPECT_EQ(zarnunitfind("model"), 0);
  EXPECT_EQ(zarneunit(0), 0);
  EXPECT_EQ(zarnunitfind("Electron"), -1);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    int k = zarnunitfind(r.name);
    ASSERT_GT(k, 0);
    long double j = eunit(r.m, r.l0);
    EXPECT_NEAR(zarneunit(k) / (double)j, 1, 1e-12);
    EXPECT_NEAR(zarntunit(k) / (double)(HBAR / j), 1, 1e-12);
    double shown = r.per > 0 ? zarneunit(k) / EV / r.per : zarneunit(k) / (HPL * CLIGHT * 100);
    EXPECT_NEAR(shown / r.shown, 1, 6e-6);
    EXPECT_NEAR(zarntunit(k) * 1e15, r.tfs, r.within);
  }
}

// The shipped presets solve to the splitting and period they are made for (within 0.1%), as the
// readout prints them, and to within the search's tolerance of an independent root finder.
TEST_F(Units, PresetsGiveTheirSplittingAndPeriod) {
  const struct {
    const char* name;
    double u, w, s;
    const char* dekey; // what the figure de is printed as
    double de, t;      // in joules (or hertz) and seconds
  } rows[] = {
      {"electron", 10, 1, 0.2, "dE = ", 31.40e-3, 131.72e-15},
      {"gaas", 17.8177, 1, 0.15, "dE = ", 4.3676e-3, 0.9469e-12},
      {"ammonia", 17.5118, 1.128148, 0.435926, "dE/h = ", 23.870e9, 41.894e-12},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_EQ(runprog(std::string("preset ") + r.name), 0);
    EXPECT_STREQ(unitsys[kunits].name, r.name);
    EXPECT_EQ(eigsol.uu, r.u);
    EXPECT_EQ(eigsol.ww, r.w);
    EXPECT_EQ(eigsol.ss, r.s);
    std::string b = band(1);
    double de = printed(b, r.dekey), t = printed(b, "T = ");
    if (strcmp(r.name, "ammonia") == 0) {
      EXPECT_NEAR(printed(b, "dE = ") * CLIGHT * 100, r.de, 1e-3 * r.de) << b;
    }
    EXPECT_NEAR(de, r.de, 1e-3 * r.de) << b;
    EXPECT_NEAR(t, r.t, 1e-3 * r.t) << b;
    long double pi = wellpar.pi;
    long double d = lowestlevel(1, r.u, r.w, r.s, pi) - lowestlevel(0, r.u, r.w, r.s, pi);
    EXPECT_NEAR(eigsol.E2 - eigsol.E1, (double)d, 2 * wellpar.tol + 1e-12);
    // The printed T to its uncertainty (from dE's, 2 tol) and half its last digit.
    EXPECT_NEAR(t, (double)(HPL / (d * eunit(unitsys[kunits].mass, unitsys[kunits].len))),
                1.5 * t * 2 * wellpar.tol / (double)d);
  }
}

// The readout names the system and writes every number with its symbol; the model units write
// the line of today; the keys step through the presets and the systems, both ways.
TEST_F(Units, ReadoutAndKeysFollowTheSystem) {
  ASSERT_EQ(runprog("get"), 0);
  std::string model = band(0);
  EXPECT_EQ(model.rfind("U = 10.000  w = 1.000  s = 0.200   E1 = 1.818784", 0), 0u) << model;
  ASSERT_EQ(runprog("get units electron"), 0);
  EXPECT_EQ(
      band(0).rfind(
          "file's well in electron units   U = 0.9401 eV  w = 1.000 nm  s = 0.2000 nm   E1 = ", 0),
      0u)
      << band(0);
  ASSERT_EQ(runprog("get units electron units model"), 0);
  EXPECT_EQ(band(0), model);
  // The widening that halves the splitting, ln 2 / (2 kap0) with kap0 = 4.44534293, in nm.
  EXPECT_STREQ(readout.splitsay[1], "dE halves every 0.078 of s");
  ASSERT_EQ(runprog("get units gaas"), 0);
  EXPECT_STREQ(readout.splitsay[1], "dE halves every 0.78 nm of s");
  ASSERT_EQ(runprog("get units ammonia abort-at 11 run"), 0);
  // Ten frames of 5 degrees of phase, each lasting hbar dph / E_unit.
  double t = printed(band(1), "t = ");
  EXPECT_NEAR(t, 10 * 5 * M_PI / 180 * 45.828e-15, 1e-3 * t) << band(1);
  const struct {
    const char* keys;
    const char* units;
    double uu;
  } steps[] = {
      {"key N", "electron", 10},
      {"key N key N", "gaas", 17.8177},
      {"key SHIFT+N", "gaas", 17.8177},
      {"key N key N key N key N key N key N", "model", 10},
      {"key N key N key N key N key N key N key N", "electron", 10},
      {"get key U", "electron", 10},
      {"get key U key U key U key U", "model", 10},
      {"get key SHIFT+U", "ammonia", 10},
      {"preset gaas key U", "ammonia", 17.8177},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.keys);
    ASSERT_EQ(runprog(s.keys), 0);
    EXPECT_STREQ(unitsys[kunits].name, s.units);
    EXPECT_EQ(eigsol.uu, s.uu);
    EXPECT_EQ(readout.ksolved, 1);
  }
}

// The readout names a preset only where the preset's well is shown, in its own units or in those
// it names; the parameter file's well shown in a system's units is said to be so; a shape moved
// off the file's is said to be reshaped; the program's own units name nothing.
TEST_F(Units, TheReadoutSaysWhoseWellItShows) {
  const struct {
    const char *actions, *start;
  } rows[] = {
      {"get units ammonia", "file's well in ammonia units   U = "},
      {"units gaas get", "file's well in gaas units   U = "},
      {"get units electron key LEFT", "file's well reshaped in electron units   U = "},
      {"preset ammonia", "ammonia preset   U = "},
      {"preset gaas units electron", "gaas preset in electron units   U = "},
      {"preset ammonia key LEFT", "ammonia preset reshaped   U = "},
      {"preset ammonia key LEFT get", "ammonia preset   U = "},
      {"preset electron units model", "U = 10.000  w = 1.000  s = 0.200   E1 = "},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.actions);
    ASSERT_EQ(runprog(r.actions), 0);
    EXPECT_EQ(band(0).rfind(r.start, 0), 0u) << band(0);
  }
}

// A barrier so thick that dE is known to a few per cent only: dE, dE/h and T are written with a
// range, and the range holds the value the independent root finder gives.
TEST_F(Units, AnUncertainSplittingIsWrittenWithARangeThatHoldsIt) {
  write_params(params({{2, "10.0 1.0 1.133 1.5 2.0 2.0 2.5"}}));
  ASSERT_EQ(runprog("units gaas get"), 0);
  std::string b = band(1);
  long double pi = wellpar.pi;
  long double d = lowestlevel(1, 10, 1, 1.133L, pi) - lowestlevel(0, 10, 1, 1.133L, pi);
  long double j = eunit(0.067L * ME, 10e-9L);
  // The range must hold every value a dE within 2 tol of the exact one gives.
  long double u = 2 * wellpar.tol, t = HPL / (d * j);
  const struct {
    const char* key;
    double want, need;
  } rows[] = {
      {"dE = ", (double)(d * j / EV), (double)(u * j / EV)},
      {"dE/h = ", (double)(d * j / HPL), (double)(u * j / HPL)},
      {"T = ", (double)t, (double)(t * u / (d - u))},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key);
    double v = printed(b, r.key), pm = printed(b, r.key, true);
    EXPECT_GE(pm, r.need) << b;
    EXPECT_LT(pm, 0.1 * v) << b;
    EXPECT_NEAR(v, r.want, pm) << b;
  }
}

// What the band prints after key in a physical system, in J, s or Hz: the value, and its range
// as printed (lo == hi == v for a number without one); form is '=' for a plain number, '+' for
// "v +/- u", '.' for "lo..hi", '<' for a bound and 0 when key is not there or is "-"; last is
// half the unit of the last digit printed.
struct shown {
  int form = 0;
  double v = NAN, lo = NAN, hi = NAN, last = NAN;
};
shown shownat(const std::string& band, const std::string& key) {
  static const struct {
    const char* sym;
    double per;
  } units[] = {{"fs", 1e-15},      {"ps", 1e-12},
               {"ns", 1e-9},       {"us", 1e-6},
               {"ms", 1e-3},       {"s", 1},
               {"THz", 1e12},      {"GHz", 1e9},
               {"MHz", 1e6},       {"kHz", 1e3},
               {"Hz", 1},          {"meV", 1e-3 * (double)EV},
               {"eV", (double)EV}, {"cm" SUPMINUS "\xB9", (double)(HPL * CLIGHT * 100)}};
  shown r;
  size_t at = band.find(key);
  if (at == std::string::npos) return r;
  std::string p = band.substr(at + key.size());
  bool below = p.rfind("< ", 0) == 0;
  if (below) p = p.substr(2);
  char num[64], more[64], unit[16];
  int n = 0;
  if (sscanf(p.c_str(), "%63[0-9.e+-]%n", num, &n) != 1) return r;
  std::string a = num, b;
  r.form = below ? '<' : '=';
  if (size_t dots = a.find(".."); dots != std::string::npos) {
    b = a.substr(dots + 2), a = a.substr(0, dots), r.form = '.';
  } else if (sscanf(p.c_str() + n, " +/- %63[0-9.e+-]%n", more, &n) == 1) {
    b = more, r.form = '+', n += (int)(strchr(p.c_str(), '/') - p.c_str()) - 2;
  }
  size_t u = p.find(' ', p.find(r.form == '+' ? "+/- " : " ") + (r.form == '+' ? 4 : 0));
  if (u == std::string::npos || sscanf(p.c_str() + u, " %15[a-zA-Z\x8F\xB9]", unit) != 1) return r;
  for (const auto& x : units) {
    if (strcmp(unit, x.sym) != 0) continue;
    // Half the unit of the last digit of the number written first.
    size_t dot = a.find('.');
    int dec = dot == std::string::npos ? 0 : (int)(a.size() - dot - 1);
    r.last = 0.5 * pow(10.0, -dec) * x.per;
    r.v = atof(a.c_str()) * x.per;
    r.lo = r.hi = r.v;
    if (r.form == '+') r.lo = r.v - atof(b.c_str()) * x.per, r.hi = r.v + atof(b.c_str()) * x.per;
    if (r.form == '.') r.lo = r.v, r.hi = atof(b.c_str()) * x.per;
    return r;
  }
  r.form = 0;
  return r;
}

// The band b of the well on the window, shown in a physical system, against the levels found on
// their own: E1 and E2 to the digits tol leaves (within tol and half a digit), and dE, dE/h and
// T each within its printed range, below its bound, or within its uncertainty and half its last
// digit; dE and T in the forms given (any form for -1).
void checkshown(const std::string& b, int deform, int tform) {
  long double pi = wellpar.pi, uu = eigsol.uu, ww = eigsol.ww, ss = eigsol.ss;
  long double e1 = lowestlevel(0, uu, ww, ss, pi), e2 = lowestlevel(1, uu, ww, ss, pi);
  long double j = eunit(unitsys[kunits].mass, unitsys[kunits].len), de = (e2 - e1) * j;
  double tol = wellpar.tol;
  // The odd level above the even one, however close the two.
  EXPECT_LE(shownat(b, "E1 = ").v, shownat(b, "E2 = ").v) << b;
  for (int ie = 0; ie < 2; ++ie) {
    shown e = shownat(b, ie ? "E2 = " : "E1 = ");
    double u = tol + 4 * DBL_EPSILON * (double)e2;
    ASSERT_EQ(e.form, '=') << b;
    EXPECT_LE(fabsl(e.v - (ie ? e2 : e1) * j), (u * j + e.last) * (1 + 1e-9)) << b;
    // To the place of the uncertainty's leading digit: no digit more, none less.
    EXPECT_GT(20 * e.last, u * (double)j) << b;
    EXPECT_LE(2 * e.last, u * (double)j) << b;
  }
  // T's uncertainty from the splitting found, which may lie above the true one by u.
  long double t = HPL / de, f = de / HPL, u = (2 * tol + 8 * DBL_EPSILON * (double)e2) * j;
  long double found = (eigsol.E2 - eigsol.E1) * j;
  bool below = b.find("dE <") != std::string::npos;
  // The program's own bounds of each, from the splitting it found.
  long double af = fabsl(found);
  const struct {
    const char* key;
    long double want, uncertain, blo, bhi;
    int form;
  } nums[] = {{below ? "dE " : "dE = ", de, u, af - u, af + u, deform},
              {"dE/h = ", f, u / HPL, (af - u) / HPL, (af + u) / HPL, -1},
              {"T = ", t, HPL / found * u / (found - u), HPL / (af + u), HPL / (af - u), tform}};
  for (const auto& x : nums) {
    SCOPED_TRACE(x.key);
    shown v = shownat(b, x.key);
    if (x.form >= 0) {
      EXPECT_EQ(v.form, x.form) << b;
    }
    if (v.form == '<') {
      EXPECT_LT(x.want, v.v) << b;
    } else if (v.form == '=') {
      EXPECT_LE(fabsl(v.v - x.want), (x.uncertain + v.last) * (1 + 1e-9)) << b;
    } else if (v.form) {
      EXPECT_LE(v.lo, x.want) << b;
      EXPECT_GE(v.hi, x.want) << b;
      // The range is the uncertainty's, rounded: not more than three times as wide.
      EXPECT_LT(v.hi - v.lo, 6 * x.uncertain) << b;
      // It holds the program's own bounds, each end rounded outward.
      EXPECT_LE(v.lo, x.blo * (1 + 1e-12L)) << b;
      EXPECT_GE(v.hi, x.bhi * (1 - 1e-12L)) << b;
    }
  }
  if (below) {
    EXPECT_NE(b.find("T = -"), std::string::npos) << b;
    EXPECT_EQ(b.find("dE/h"), std::string::npos) << b;
  }
}

// The lines under the splitting chart, measured in the picture's font while the program runs:
// each fits the chart's area.
void fitsplit() {
  for (const char* line : readout.splitsay) {
    SIZE sz = {0, 0};
    SelectObject(drawobj.hdc, drawobj.small);
    GetTextExtentPoint32A(drawobj.hdc, line, (int)strlen(line), &sz);
    EXPECT_LE(sz.cx, zarnarea[ASPLIT].right - zarnarea[ASPLIT].left) << line;
  }
}

// Files shown in a physical system, checked so: the shipped well, a thick barrier, the files
// whose ranges once left out the true value, a coarse tol, a splitting below its uncertainty.
TEST_F(Units, PrintedRangesHoldTheTrueValuesInPhysicalUnits) {
  const struct {
    const char* units;
    const char *line2, *line4;
    int de, t; // the forms of dE and T
  } rows[] = {
      {"electron", "10.0 1.0 0.2 1.5 2.0 2.0 2.5", "3.14159265 5.0 1.0e-6", '=', '='},
      {"gaas", "10.0 1.0 1.133 1.5 2.0 2.0 2.5", "3.14159265 5.0 1.0e-6", '+', '+'},
      {"electron", "50 0.5 0.6396 7.709933 9.96536 7.709933 9.96536", "3.14159265 0.25 9.6e-06",
       '+', '.'},
      {"ammonia", "1000 0.1 0.1778 165.3103 202.1197 165.3103 202.1197", "3.14159265 5.0 5.1e-06",
       '+', '.'},
      {"gaas", "10.0 1.0 0.2 1.5 2.0 2.0 2.5", "3.14159265 5.0 0.01", '+', '.'},
      {"gaas", "10.0 1.0 5.0 1.5 2.0 2.0 2.5", "3.14159265 5.0 1.0e-6", '<', 0},
      // Levels closer than tol, found the wrong way round.
      {"gaas", "17.8177 1.0 1.5 1.8 2.3 2.3 2.8", "3.14159265 5.0 1.0e-6", '<', 0},
      // Levels whose digits a unit 1.2e-9 off once took outside their uncertainty: the ammonia
      // preset, and a deep well with a fine tol.
      {"ammonia", "17.5118 1.128148 0.435926 1.8 1.9335 1.9335 2.1", "3.14159265 180.0 1.0e-9", '=',
       '='},
      {"gaas", "4709666.5 0.0077134467 0.00073605739 5.921e6 1.789e7 5.328e4 5.962e4",
       "3.14159265 0.019835048 3.7263487e-12", -1, -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.units) + ": " + r.line2 + " / " + r.line4);
    write_params(params({{2, r.line2}, {4, r.line4}}));
    ASSERT_EQ(runprog(std::string("units ") + r.units + " get", {fitsplit}), 0);
    checkshown(band(0) + band(1) + band(2), r.de, r.t);
    if (r.de != '<') continue;
    // Under the chart, the bound for the splitting in the chart's unit, above the true splitting.
    double lv, dv;
    ASSERT_EQ(sscanf(readout.splitsay[0], "dE < %lf, law %lf", &dv, &lv), 2) << readout.splitsay[0];
    const char* sym;
    double f = zarnchartunit(&sym);
    long double pi = wellpar.pi, uu = eigsol.uu, ww = eigsol.ww, ss = eigsol.ss;
    EXPECT_GT(dv, (double)(lowestlevel(1, uu, ww, ss, pi) - lowestlevel(0, uu, ww, ss, pi)) * f);
  }
}

// The line under the splitting chart says which side of the law dE lies on, and the law's value
// at s in the chart's unit, named after it: meV for an electron and in GaAs, cm^-1 for ammonia,
// none in the model's units.
TEST_F(Units, LawLineInTheChartsUnit) {
  long double mh = 1.00782503223L, mn = 14.00307400443L, mu = 3 * mh * mn / (3 * mh + mn);
  const struct {
    const char* units;
    long double per; // the chart's unit in the program's energy units
    const char* sym;
  } rows[] = {
      {"model", 1, ""},
      {"electron", eunit(ME, 1e-9L) / (1e-3L * EV), "meV"},
      {"gaas", eunit(0.067L * ME, 10e-9L) / (1e-3L * EV), "meV"},
      {"ammonia", eunit(mu * AMU, 0.38e-10L) / (HPL * CLIGHT * 100), nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.units);
    ASSERT_EQ(runprog(std::string("get units ") + r.units), 0);
    std::string l = readout.splitsay[0];
    const char* sym;
    zarnchartunit(&sym);
    if (r.sym) EXPECT_STREQ(sym, r.sym);
    long double pi = wellpar.pi, lw = lawld(10, 1, 0.2L, pi) * r.per;
    long double de = (lowestlevel(1, 10, 1, 0.2L, pi) - lowestlevel(0, 10, 1, 0.2L, pi)) * r.per;
    double pct, lv;
    char dir[8];
    int n = 0;
    ASSERT_EQ(sscanf(l.c_str(), "dE %lf%% %7s law %lf%n", &pct, dir, &lv, &n), 3) << l;
    EXPECT_STREQ(dir, de < lw ? "below" : "above") << l;
    EXPECT_NEAR(pct, (double)(100 * fabsl(de - lw) / lw), 0.005) << l;
    // The law's value to the digits printed (two at least), then its unit.
    size_t at = l.find("law ") + 4;
    int dig = 0;
    for (size_t k = at; k < (size_t)n && l[k] != 'e'; ++k)
      dig += isdigit((unsigned char)l[k]) && (dig > 0 || l[k] != '0');
    EXPECT_GE(dig, 2) << l;
    EXPECT_LE(fabsl(lv - lw), 0.5 * powl(10, floorl(log10l(lw)) - (long double)dig + 1) * 1.0001)
        << l;
    EXPECT_EQ(l.substr(n), sym[0] ? std::string(" ") + sym : "") << l;
  }
}

// Random wells in the three physical systems (U w^2 up to 10^4, barriers thin to thick, tol
// from coarse to fine), each checked so. Prints how many files were checked.
TEST_F(Units, RandomWellsInPhysicalUnitsStayWithinTheirPrintedRanges) {
  std::mt19937_64 rng(21);
  std::uniform_real_distribution<double> u01(0, 1);
  const double tols[] = {1e-6, 1e-4, 1e-8, 1e-3, 1e-10, 0.02};
  const char* systems[] = {"electron", "gaas", "ammonia"};
  int nfiles = 0, forms[128] = {};
  for (int f = 0; f < 150; ++f) {
    double ww = pow(10, -1 + 1.3 * u01(rng)), uu = pow(10, 0.5 + 3.5 * u01(rng)) / (ww * ww);
    uu = fmin(uu, 900);
    double ss = 1.5 * u01(rng) * u01(rng), tol = tols[rng() % 6];
    char l2[200], l4[100];
    snprintf(l2, sizeof l2, "%.9g %.9g %.9g 0 %.9g 0 %.9g", uu, ww, ss, uu, uu);
    snprintf(l4, sizeof l4, "3.14159265 %.3g %g", 1 + 10 * u01(rng), tol);
    const char* sys = systems[rng() % 3];
    SCOPED_TRACE(std::string(sys) + ": " + l2 + " / " + l4);
    long double e1 = lowestlevel(0, uu, ww, ss, 3.14159265L);
    long double e2 = lowestlevel(1, uu, ww, ss, 3.14159265L);
    if (std::isnan(e1) || std::isnan(e2)) continue;
    write_params(params({{2, l2}, {4, l4}}));
    ASSERT_EQ(runprog(std::string("units ") + sys + " get", {fitsplit}), 0);
    if (eigsol.find.kfound[0] == 2 || eigsol.find.kfound[1] == 2) continue;
    std::string b = band(0) + band(1) + band(2);
    checkshown(b, -1, -1);
    ++nfiles;
    ++forms[shownat(b, "T = ").form];
  }
  printf("physical units: %d random files: T known in %d, +/- in %d, lo..hi in %d, none (dE below "
         "its bound) in %d\n",
         nfiles, forms['='], forms['+'], forms['.'], forms[0]);
  EXPECT_GT(nfiles, 100);
  // Every form T takes is among them.
  for (int c : {int('='), int('+'), int('.'), 0}) EXPECT_GT(forms[c], 0) << c;
}

// The period measured from a run is shown in the system's time unit beside the predicted one:
// the shipped run of 240 steps (two crossings) and one of 600 (five, with an uncertainty of the
// fit's own), each within a step of the exact period and its range, at least a tenth of a step,
// holding it; the predicted within its last digit.
TEST_F(Units, TheMeasuredPeriodIsShownInTheTimeUnit) {
  for (const char* nstp : {"240 5 2 180 10", "600 5 2 180 10"}) {
    SCOPED_TRACE(nstp);
    write_params(params({{6, nstp}}));
    ASSERT_EQ(runprog("units electron get run"), 0);
    std::string b = band(0) + band(1) + band(2);
    long double pi = wellpar.pi, j = eunit(ME, 1e-9L);
    long double t = HPL / ((lowestlevel(1, 10, 1, 0.2L, pi) - lowestlevel(0, 10, 1, 0.2L, pi)) * j);
    double step = wellpar.dph * (double)(HBAR / j);
    shown m = shownat(b, "T measured "), p = shownat(b, ", predicted ");
    EXPECT_EQ(m.form, '+') << b;
    EXPECT_EQ(b.find("steps, predicted"), std::string::npos) << b;
    EXPECT_LE(fabsl(m.v - t), step) << b;
    EXPECT_LE(m.lo, t) << b;
    EXPECT_GE(m.hi, t) << b;
    EXPECT_GE(m.hi - m.v, 0.1 * step) << b;
    EXPECT_EQ(p.form, '=') << b;
    EXPECT_LE(fabsl(p.v - t), p.last + 1e-3 * step) << b;
    // To a tenth of a step, the finest the crossings are placed to.
    EXPECT_LE(2 * p.last, 0.1 * step) << b;
    EXPECT_GT(20 * p.last, 0.1 * step) << b;
  }
}

// One step of the run at its speed in the time unit printed ("steps", "fs", "ps", ...).
double stepin(const std::string& unit) {
  static const struct {
    const char* sym;
    double per;
  } units[] = {{"steps", 0}, {"fs", 1e-15}, {"ps", 1e-12}, {"ns", 1e-9},
               {"us", 1e-6}, {"ms", 1e-3},  {"s", 1}};
  long double step =
      speed.f * wellpar.dph * HBAR / eunit(unitsys[kunits].mass, unitsys[kunits].len);
  for (const auto& x : units)
    if (unit == x.sym) return x.per > 0 ? (double)(step / x.per) : 1;
  return NAN;
}
// Pixels of the tunnelling chart's box (one past its edges, where a crossing's box reaches) in
// the colour rgb, right of the axis and above it.
int chartpixels(const std::vector<uint8_t>& px, int w, uint8_t r, uint8_t g, uint8_t b) {
  const RECT& c = zarnarea[BTUNNEL];
  int n = 0;
  for (int y = c.top - 4; y < c.bottom - 1; ++y)
    for (int x = c.left + 2; x <= c.right + 4; ++x) {
      const uint8_t* p = &px[3 * ((size_t)y * w + x)];
      n += p[0] == r && p[1] == g && p[2] == b;
    }
  return n;
}

// A run samples the motion once a step, and the share crosses one half every half period: once
// half a period lasts a step or less two crossings can fall between two frames and be lost, and
// what the frames show is aliased. So a period is measured and marked only where every period
// in the predicted range lasts more than two steps: just above that limit, a tenth of a percent
// slower, the measured range holds the true period, and the chart marks the crossings (red
// boxes) and the periods (grey dots); a tenth of a percent faster, and at the speeds that once
// gave aliased periods, the band says why there is none and what to do, and the chart has
// neither mark. The limit is found here from the true period, in the program's units and in
// GaAs's.
TEST_F(Units, TooFastToFollow) {
  const char* say = "too fast to follow: one period is under 2 steps; halve the speed or press F";
  const struct {
    const char* what;
    double f; // the speed, or below 0 the factor to the speed at the limit
    bool shown;
  } cases[] = {
      {"get", -(1 - 1e-3), true},
      {"get", -(1 + 1e-3), false},
      {"get", 200, false},
      {"get", 128, false},
      {"get", 1048576, false},
      {"preset gaas", -(1 - 1e-3), true},
      {"preset gaas", -(1 + 1e-3), false},
      {"preset gaas", 128, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.f));
    double f = c.f;
    if (f < 0) {
      ASSERT_EQ(runprog(c.what), 0);
      f *= -(double)trueperiod() / 2;
    }
    char speed[40];
    snprintf(speed, sizeof speed, " speed %.9g run png out.png", f);
    ASSERT_EQ(runprog(c.what + std::string(speed)), 0);
    std::string band = std::string(readout.band[0]) + readout.band[1];
    long double t = trueperiod();
    EXPECT_EQ(t > 2, c.shown) << "the case lies on its side of the limit";
    EXPECT_EQ(band.find(say) != std::string::npos, !c.shown) << band;
    mrange r = measuredrange(band);
    EXPECT_EQ(r.form != 0, c.shown) << band;
    EXPECT_EQ(r.unit, !c.shown ? "" : kunits ? "fs" : "steps") << band;
    if (c.shown) {
      EXPECT_LE(r.lo, t * stepin(r.unit)) << band;
      EXPECT_GE(r.hi, t * stepin(r.unit)) << band;
    }
    int w, h;
    auto px = readpng("out.png", &w, &h);
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(chartpixels(px, w, 255, 0, 0) > 0, c.shown) << "crossings";
    EXPECT_EQ(chartpixels(px, w, 128, 128, 128) > 0, c.shown) << "periods";
  }
}

// The measured range is one range in every unit system: the same run of the GaAs preset in steps
// and in fs (where 0.1 step is 0.82 fs) prints the bounds of the true period, from the fit's
// uncertainty (at least a tenth of a step) and dE's, converted with the step's length and
// rounded outward, and so holds the true period in both.
TEST_F(Units, TheMeasuredRangeIsTheSameInEverySystem) {
  for (const char* sys : {"model", "gaas"}) {
    SCOPED_TRACE(sys);
    ASSERT_EQ(runprog(std::string("preset gaas units ") + sys + " speed 2 run"), 0);
    std::string b = band(0) + band(1);
    mrange r = measuredrange(b);
    EXPECT_EQ(r.unit, kunits ? "fs" : "steps") << b;
    double k = stepin(r.unit), lo, hi;
    truebounds(&lo, &hi);
    checkrounded(r, lo * k, hi * k, b);
    double t = (double)trueperiod() * k;
    EXPECT_LE(r.lo, t) << b;
    EXPECT_GE(r.hi, t) << b;
  }
}

// Random wells in every unit system, run at random speeds from 1/64 to 2^20 (three in four such
// that a period lasts 0.5 to 300 steps, about the limit and within a run's length): every
// measured period shown holds the true one, which then lasts more than two steps; where none is
// shown for being too fast, the band says so. Prints how many were shown, withheld, and neither
// (fewer than two crossings, or no period predicted).
TEST_F(Units, MeasuredPeriodsAtRandomSpeedsHoldTheTrueOnes) {
  std::mt19937_64 rng(64);
  std::uniform_real_distribution<double> u01(0, 1);
  const double tols[] = {1e-6, 1e-4, 1e-8, 1e-3, 1e-10};
  const char* systems[] = {"model", "electron", "gaas", "ammonia"};
  int shown = 0, withheld = 0, neither = 0, none = 0;
  for (int f = 0; shown + withheld + neither < 100; ++f) {
    double ww = pow(10, -1 + 1.3 * u01(rng)), uu = pow(10, 0.5 + 3.5 * u01(rng)) / (ww * ww);
    uu = fmin(uu, 900);
    double ss = 1.5 * u01(rng) * u01(rng), tol = tols[rng() % 5], dph = 1 + 10 * u01(rng);
    long double e1 = lowestlevel(0, uu, ww, ss, 3.14159265L);
    long double e2 = lowestlevel(1, uu, ww, ss, 3.14159265L);
    // Only wells whose splitting the search can resolve have a period to measure.
    if (std::isnan(e1) || std::isnan(e2) || e2 - e1 < 4 * tol + 16 * DBL_EPSILON * e2) continue;
    double t1 = (double)(360 / ((e2 - e1) * dph)),
           sp = pow(2, -6 + 26 * u01(rng)); // dph in degrees
    if (rng() % 4) sp = fmin(fmax(t1 / pow(600, u01(rng)) * 2, SPEEDMIN), SPEEDMAX);
    char l2[200], l4[100], run[100];
    snprintf(l2, sizeof l2, "%.9g %.9g %.9g 0 %.9g 0 %.9g", uu, ww, ss, uu, uu);
    snprintf(l4, sizeof l4, "3.14159265 %.9g %g", dph, tol);
    const char* sys = systems[rng() % 4];
    snprintf(run, sizeof run, "units %s get speed %.9g run", sys, sp);
    SCOPED_TRACE(std::string(run) + ": " + l2 + " / " + l4);
    write_params(params({{2, l2}, {4, l4}, {6, rng() % 2 ? "240 5 2 180 10" : "600 5 2 180 10"}}));
    ASSERT_EQ(runprog(run), 0);
    std::string b = band(0) + band(1) + band(2);
    mrange r = measuredrange(b);
    bool fast = b.find("too fast to follow") != std::string::npos;
    EXPECT_FALSE(r.form && fast) << b;
    shown += r.form != 0, withheld += fast, neither += !r.form && !fast;
    none += !(zarnperiod() > 0);
    if (!r.form) continue;
    long double t = trueperiod();
    EXPECT_GT(t, 2) << b;
    EXPECT_LE(r.lo, t * stepin(r.unit)) << b;
    EXPECT_GE(r.hi, t * stepin(r.unit)) << b;
  }
  printf("measured periods at random speeds: %d shown, %d withheld as too fast, %d neither (%d "
         "without a period)\n",
         shown, withheld, neither, none);
  EXPECT_GT(shown, 30);
  EXPECT_GT(withheld, 15);
}

// The presets' cycle ends in the user's own well as it was left: the shape as dragged, solved,
// in its unit system, with its file's records; from a well left unsolved, the file's shape.
TEST_F(Units, TheOwnWellComesBackAsItWasLeft) {
  write_params(params({{2, "12.0 0.8 0.25 1.5 2.0 2.0 2.5"}}));
  const struct {
    const char* left; // the actions that leave the own well as it is to come back
    const char* back; // the keys that go round to it from there
  } rows[] = {
      {"get key RIGHT key RIGHT key SHIFT+UP units gaas", " key N key N key N key N key N key N"},
      {"get key LEFT", " key N key SHIFT+N"},
      {"get key LEFT key N key N key N key N key N key N key UP",
       " key SHIFT+N key SHIFT+N key SHIFT+N key SHIFT+N key SHIFT+N key SHIFT+N"},
      {"get", " key N key N key U key N key N key N key N"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.left) + r.back);
    ASSERT_EQ(runprog(r.left), 0);
    const wellpar_t was = wellpar;
    const int32_t units = kunits;
    const std::string b0 = band(0), b1 = band(1);
    ASSERT_EQ(runprog(std::string(r.left) + r.back), 0);
    EXPECT_EQ(zarnpresetnow(), -1);
    EXPECT_EQ(readout.ksolved, 1);
    EXPECT_EQ(kunits, units);
    EXPECT_EQ(memcmp(&wellpar, &was, sizeof was), 0);
    EXPECT_EQ(band(0), b0);
    EXPECT_EQ(band(1), b1);
  }
  // Left unsolved: the file's own shape, solved.
  ASSERT_EQ(runprog("key N key SHIFT+N"), 0);
  EXPECT_EQ(zarnpresetnow(), -1);
  EXPECT_EQ(readout.ksolved, 1);
  EXPECT_EQ(eigsol.uu, 12);
  EXPECT_EQ(eigsol.ww, 0.8);
  EXPECT_EQ(eigsol.ss, 0.25);
}

// A preset and a unit system chosen before the window exists, as the command line does, are the
// ones the window shows solved when it opens, although the start reads datfil/zarn.beg meanwhile.
TEST_F(Units, ChosenBeforeTheWindowTheyAreWhatItOpensWith) {
  const struct {
    const char* preset;
    const char* units;
    double uu;
    int32_t solved;
  } rows[] = {{"gaas", nullptr, 17.8177, 1},
              {"ammonia", "electron", 17.5118, 1},
              {nullptr, "ammonia", 0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.units ? r.units : r.preset);
    headless_reset();
    zarnzero();
    if (r.preset) {
      EXPECT_EQ(zarnsetpreset(r.preset), 0);
    }
    if (r.units) {
      EXPECT_EQ(zarnsetunits(r.units), 0);
    }
    char arg0[] = "zarnshot";
    char* argv[] = {arg0};
    ASSERT_EQ(zarnscript(1, argv), 0);
    ASSERT_EQ(WinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT), 0);
    EXPECT_STREQ(unitsys[kunits].name, r.units ? r.units : r.preset);
    EXPECT_EQ(readout.ksolved, r.solved);
    EXPECT_EQ(eigsol.uu, r.uu);
  }
}

// A preset whose file is missing or refused is not used: what the program had stays, and the
// readout says why; unknown names are -1.
TEST_F(Units, APresetThatCannotBeReadLeavesWhatWasThere) {
  const struct {
    const char* file; // the preset file's bytes, or null for none
    const char* says; // what the note names
  } rows[] = {
      {nullptr, "cannot open datfil/gaas.beg"},
      {"0\n10.0 -1.0 0.2 1.5 2.0 2.0 2.5\n", "datfil/gaas.beg:2"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.says);
    std::filesystem::remove("datfil/gaas.beg");
    if (r.file) std::ofstream("datfil/gaas.beg") << r.file;
    int rc = 0;
    testing::internal::CaptureStderr();
    ASSERT_EQ(runprog("get", {[&] { rc = zarnsetpreset("gaas"); }}), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, -2);
    EXPECT_EQ(kunits, 0);
    EXPECT_EQ(wellpar.uu0, 10);
    EXPECT_EQ(wellpar.ww0, 1);
    EXPECT_EQ(clrref[1], 0x0000FFu);
    EXPECT_EQ(zarnerr[0], 0);
    EXPECT_NE(std::string(readout.note).find(r.says), std::string::npos) << readout.note;
  }
  int rc = 0;
  ASSERT_EQ(runprog("get", {[&] { rc = zarnsetpreset("GaAs") + 10 * zarnsetunits("nm"); }}), 0);
  EXPECT_EQ(rc, -11);
}

// The CSV header names the system and its factors; in the model units it says nothing of them.
TEST_F(Units, CsvHeaderNamesTheSystem) {
  ASSERT_EQ(runprog("preset gaas key D get units model key D"), 0);
  auto gaas = read_lines("zarn-001.csv"), model = read_lines("zarn-002.csv");
  ASSERT_GT(gaas.size(), 8u);
  std::string line;
  for (const auto& l : gaas)
    if (l.rfind("# units: gaas", 0) == 0) line = l;
  ASSERT_FALSE(line.empty());
  double ev = 0;
  size_t at = line.find(" J = ");
  ASSERT_NE(at, std::string::npos) << line;
  sscanf(line.c_str() + at + 5, "%lf", &ev);
  EXPECT_NEAR(ev, 14.031e-3, 1e-6);
  for (const auto& l : model) EXPECT_EQ(l.find("units"), std::string::npos) << l;
}

// + doubles the speed and - halves it, so the period in steps halves and doubles, within
// 1/64..2^20; F makes one period 240 frames (4 s at 60 a second), also for a thick barrier.
TEST_F(Units, SpeedKeysScaleThePeriodInSteps) {
  ASSERT_EQ(runprog("get"), 0);
  double t1 = zarnperiod();
  ASSERT_GT(t1, 200);
  const struct {
    const char* keys;
    double f;
  } rows[] = {
      {"get key PLUS", 2},
      {"get key = key =", 4},
      {"get key MINUS", 0.5},
      {"get key PLUS key - key -", 0.5},
      {"get speed 1048576 key PLUS", SPEEDMAX},
      {"get speed 0.015625 key MINUS", SPEEDMIN},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.keys);
    ASSERT_EQ(runprog(r.keys), 0);
    EXPECT_EQ(speed.f, r.f);
    EXPECT_NEAR(zarnperiod(), t1 / r.f, 1e-9 * t1);
  }
  ASSERT_EQ(runprog("get key PLUS"), 0);
  EXPECT_NE(band(0).find(std::string("T = 108 steps   speed \xD7") + "2   "), std::string::npos)
      << band(0);
  write_params(params({{2, "10.0 1.0 1.133 1.5 2.0 2.0 2.5"}}));
  ASSERT_EQ(runprog("get"), 0);
  EXPECT_NEAR(zarnperiod(), 865000, 5000);
  ASSERT_EQ(runprog("get key F"), 0);
  EXPECT_NEAR(zarnperiod(), 240, 1e-6);
}

// The band's note of the speed: a times sign, then a power of two below 1 as a fraction, whole
// from 100 on, a fitted factor to three digits; nothing at speed 1.
TEST(SpeedText, WritesTheFactorAsAClassReadsIt) {
  struct row {
    double f;
    std::string says;
  };
  std::vector<row> rows;
  for (int k = -6; k <= 20; ++k)
    rows.push_back({ldexp(1.0, k), k == 0  ? ""
                                   : k < 0 ? "1/" + std::to_string(1 << -k)
                                           : std::to_string(1 << k)});
  for (const row& r : std::vector<row>{{0.44937, "0.449"},
                                       {0.0171, "0.0171"},
                                       {4.4491, "4.45"},
                                       {99.4, "99.4"},
                                       {123.6, "124"},
                                       {3604.3, "3604"},
                                       {1.0 / 48, "0.0208"}})
    rows.push_back(r);
  speed_t was = speed;
  for (const row& r : rows) {
    speed.f = r.f;
    char s[64];
    zarnspeedtext(s, sizeof s);
    EXPECT_EQ(s, r.says.empty() ? "" : "speed \xD7" + r.says + "   ") << r.f;
  }
  speed = was;
}

// The characters a text's bytes stand for, in UTF-8 back to the bytes: Latin-1, and U+207B the
// superscript minus; "?" for anything else.
std::string fromutf8(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = (unsigned char)s[i];
    unsigned cp = c;
    if (c >= 0xE0 && i + 2 < s.size())
      cp = (c & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F), i += 2;
    else if (c >= 0xC0 && i + 1 < s.size())
      cp = (c & 0x1F) << 6 | (s[i + 1] & 0x3F), i += 1;
    else if (c >= 0x80)
      cp = '?';
    out += cp == 0x207B ? SUPMINUS[0] : cp < 0x100 ? (char)cp : '?';
  }
  return out;
}

// In ammonia's units the band writes cm^-1 with a raised minus and one, for U, E1, E2 and dE, and
// the chart's axis too; zarnshot's band prints it and the speed's times sign in UTF-8.
TEST_F(Units, WavenumbersAreRaisedAndZarnshotPrintsThemInUtf8) {
  testing::internal::CaptureStdout();
  ASSERT_EQ(runprog("preset ammonia speed 0.25 band"), 0);
  std::string out = testing::internal::GetCapturedStdout();
  const std::string cm1 = "cm" SUPMINUS "\xB9", utf = "cm\xE2\x81\xBB\xC2\xB9";
  std::string b = band(0) + band(1), lines;
  for (const char* line : readout.band) lines += std::string(line) + "\n";
  int n = 0;
  for (size_t at = b.find(cm1); at != std::string::npos; at = b.find(cm1, at + 1)) ++n;
  EXPECT_EQ(n, 4) << b;
  EXPECT_EQ(b.find("^"), std::string::npos) << b;
  const char* sym;
  zarnchartunit(&sym);
  EXPECT_EQ(sym, cm1);
  EXPECT_NE(out.find("U = 2029 " + utf + "  w = "), std::string::npos) << out;
  EXPECT_NE(out.find(std::string("speed \xC3\x97") + "1/4   \n"), std::string::npos) << out;
  EXPECT_EQ(fromutf8(out), lines);
}

// A change of speed during a run acts at once and goes on from the phase where it is: the last
// frame of a run doubled at its 31st poll (frame 30 on the window) and again at its 101st is the
// frame of step 30 + 2 (100 - 30) + 4 (240 - 100) = 730 at speed 1.
TEST_F(Units, SpeedChangedDuringARunGoesOnFromThePhase) {
  ASSERT_EQ(runprog("get at 31 key PLUS at 101 key = run png fast.png"), 0);
  EXPECT_EQ(tdstate.istp, 240) << "the key does not end the run";
  EXPECT_EQ(speed.f, 4);
  write_params(params({{6, "730 5 2 180 10"}}));
  ASSERT_EQ(runprog("get run png slow.png"), 0);
  int w, h, w2, h2;
  auto fast = readpng("fast.png", &w, &h), slow = readpng("slow.png", &w2, &h2);
  ASSERT_FALSE(fast.empty());
  ASSERT_EQ(fast.size(), slow.size());
  const RECT& r = zarnarea[AFRAME];
  int differ = 0;
  for (int y = r.top; y < r.bottom; ++y)
    differ += memcmp(&fast[(y * w + r.left) * 3], &slow[(y * w + r.left) * 3],
                     (r.right - r.left) * 3) != 0;
  EXPECT_EQ(differ, 0) << "rows of the density frame differ";
  // Get rewinds the phase but keeps the speed.
  ASSERT_EQ(runprog("get speed 2 get", {[] { EXPECT_EQ(zarnsteptime(10), 20); }}), 0);
}

// Every new shape rewinds the phase, however it came (a width key, a drag); a speed change
// during a run starts the measured period again, so that it is measured at one speed.
TEST_F(Units, ANewShapeRewindsAndASpeedChangeMeasuresAgain) {
  for (const char* then : {"key ]", "press 580 80 move 570 80 release", "reset"}) {
    SCOPED_TRACE(then);
    ASSERT_EQ(runprog(std::string("get at 31 key PLUS run ") + then,
                      {[] { EXPECT_EQ(zarnsteptime(10), 20); }}),
              0);
  }
  // At speed 1 the left share crosses one half near steps 108 and 216; after the speed doubles
  // at step 121 it crosses near 168 and 222, half a period of 108 steps apart at the new speed.
  ASSERT_EQ(runprog("get at 121 key PLUS run"), 0);
  EXPECT_EQ(permeas.ncross, 2);
  EXPECT_NEAR(permeas.tm, zarnperiod(), 1);
}

} // namespace
