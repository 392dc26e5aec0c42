// SPDX-License-Identifier: GPL-3.0-or-later
// Where the readout says a level was found when the file's interval did not give it, and what it
// says the interval holds, against the levels found on their own: the files the words were once
// untrue for, random files with intervals about every kind of level, and the physical units.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "../solver/levels.h"
#include "../solver/matching.h"
#include "plotfix.h"
#include "zarnunits.h"

#include <gtest/gtest-spi.h>

namespace {

const ld PI = 3.14159265358979323846264338L;

// The Planck constant (exact in the SI), the electron volt, the electron's mass and the speed of
// light, written out here again.
const ld HPL = 6.62607015e-34L, EV = 1.602176634e-19L, ME = 9.1093837015e-31L;
const ld CLIGHT = 299792458.0L, AMU = 1.66053906660e-27L;

// The program's energy unit in joules for a particle of mass m and a length unit l0:
// hbar^2 pi^2 / (8 m l0^2).
ld eunit(ld m, ld l0) {
  ld hbar = HPL / (2 * PI);
  return hbar * hbar * PI * PI / (8 * m * l0 * l0);
}

// The joules of the program's energy unit in each system, as the README describes them: an
// electron in a well of 1 nm units, one in GaAs (0.067 m_e) in 10 nm units, the N atom of NH3
// against its H3 plane in 0.38 Angstrom units (0 for the program's own units).
ld systemjoule(const char* name) {
  ld mh = 1.00782503223L, mn = 14.00307400443L, mu = 3 * mh * mn / (3 * mh + mn);
  if (strcmp(name, "electron") == 0) return eunit(ME, 1e-9L);
  if (strcmp(name, "gaas") == 0) return eunit(0.067L * ME, 10e-9L);
  if (strcmp(name, "ammonia") == 0) return eunit(mu * AMU, 0.38e-10L);
  return 0;
}

// The shape of the last solve and the joules of the program's energy unit in the system the
// notes are read in (0 for the program's own units).
struct well {
  ld uu, ww, ss, pi, joule;
};

well solved(ld joule) {
  return {eigsol.uu, eigsol.ww, eigsol.ss, wellpar.pi, joule};
}

// The number of levels of parity ie below e, those below U at most, from the phase of levels.h.
ld nbelow(const well& w, int ie, ld e) {
  if (!(e > 0)) return 0;
  ld ph = phase(ie, fminl(e, w.uu * (1 - 1e-18L)), w.uu, w.ww, w.ss, w.pi);
  return ph > 0 ? ceill(ph / PI) : 0;
}

// A printed number in the program's units: its value and the program's units per unit printed.
struct num {
  ld v, f;
};

// Reads a number at p as printed (f 1), and moves p past it; the points of ".." end it.
bool readraw(const char*& p, num* out) {
  const char* q = p + (*p == '-');
  while (isdigit(*q) || (*q == '.' && isdigit(q[1]))) ++q;
  if (*q == 'e' && (q[1] == '+' || q[1] == '-')) q += 2 + strspn(q + 2, "0123456789");
  std::string text(p, q);
  if (text.empty() || !isdigit(text.back())) return false;
  *out = {strtold(text.c_str(), nullptr), 1};
  p = q;
  return true;
}

// Reads the energy symbol at p, if any, in the units of w, moves p past it, and turns the numbers
// into the program's units.
void readsym(const well& w, const char*& p, std::vector<num*> nums) {
  ld f = 1;
  if (w.joule > 0) {
    size_t n = strncmp(p, " meV", 4) == 0 ? 4 : strncmp(p, " eV", 3) == 0 ? 3 : 0;
    if (n) f = (n == 4 ? 1e-3L : 1) * EV;
    if (strncmp(p, " cm", 3) == 0) n = 3 + strcspn(p + 3, " ,:;"), f = HPL * CLIGHT * 100;
    EXPECT_GT(n, 0u) << "an energy with its unit: " << p;
    p += n;
    f /= w.joule;
  }
  for (num* x : nums) x->v *= f, x->f = f;
}

// Reads the energies lo..hi at p (the symbol after hi) and moves p past them.
bool readspan(const well& w, const char*& p, num* lo, num* hi) {
  if (!readraw(p, lo) || strncmp(p, "..", 2) != 0) return false;
  p += 2;
  if (!readraw(p, hi)) return false;
  readsym(w, p, {lo, hi});
  return true;
}

// The conversions' slack: the ħ the program types may differ from h / 2 pi in its tenth digit.
ld slack(ld v) {
  return 1e-8L * fabsl(v);
}

// Checks a printed range against the bounds [b0, b1] it rounds outward: it holds them, and each
// end lies within a unit of the bound's fourth digit, in the unit printed.
void checkends(const num& lo, const num& hi, ld b0, ld b1, const std::string& what) {
  auto unit = [](ld b, ld f) {
    return b == 0 ? 0 : powl(10, floorl(log10l(fabsl(b / f))) - 3) * f;
  };
  EXPECT_LE(lo.v, b0 + slack(b0)) << what << ": the low end rounded down";
  EXPECT_GE(hi.v, b1 - slack(b1)) << what << ": the high end rounded up";
  // A bound of 0 is printed as it is.
  auto within = [](ld d, ld q, ld b) { return b == 0 ? d == 0 : d < q + slack(b); };
  EXPECT_TRUE(within(b0 - lo.v, unit(b0, lo.f), b0)) << what << ": at the fourth digit";
  EXPECT_TRUE(within(hi.v - b1, unit(b1, hi.f), b1)) << what << ": at the fourth digit";
}

// The unit of the fourth significant digit of x as printed, in the program's units.
ld digits4(const num& x) {
  return powl(10, floorl(log10l(fabsl(x.v / x.f))) - 3) * x.f;
}

// How many notes of each kind the checks saw.
std::map<std::string, int> seen;

// Checks one statement of the notes on the file's interval of state ie: its subject (the printed
// interval, or "interval" for one that holds no level) and what it says, against the levels
// found on their own.
void checkheld(const well& w, int ie, std::string s) {
  SCOPED_TRACE(s);
  const char* name = ie == 0 ? "even" : "odd";
  ld a = wellpar.el[ie], b = wellpar.eu[ie];
  bool past = b >= w.uu;
  ld na = nbelow(w, ie, a), n = a < b ? nbelow(w, ie, b) - na : 0;
  const char* p = s.c_str();
  std::smatch m;
  if (s.starts_with("interval ")) {
    std::string want = std::string("interval holds no ") + name + " level" +
                       (past ? " below U" : "") + " for this shape";
    EXPECT_EQ(s, want);
    EXPECT_EQ(n, 0) << "no level in the interval";
    EXPECT_TRUE(a < b);
    ++seen[past ? "none below U" : "none"];
    return;
  }
  num lo, hi;
  ASSERT_TRUE(readspan(w, p, &lo, &hi)) << "the file's interval";
  checkends(lo, hi, a, b, "the file's interval");
  std::string says(p);
  if (says == " is empty") {
    EXPECT_FALSE(a < b);
    ++seen["empty"];
  } else if (says == " holds E" + std::to_string(ie + 1) + (past ? " but runs past U" : "")) {
    ld e = lowestlevel(ie, w.uu, w.ww, w.ss, w.pi);
    EXPECT_TRUE(a <= e && e <= b) << "the lowest level " << (double)e << " in the interval";
    ++seen[past ? "holds it, past U" : "holds it"];
  } else if (std::regex_match(says, m, std::regex(" gives (.*), an excited level"))) {
    std::string xs = m[1].str();
    const char* q = xs.c_str();
    num x;
    ASSERT_TRUE(readraw(q, &x));
    readsym(w, q, {&x});
    // The level just below what the search gave and the one just above: one of them excited and
    // within the search's uncertainty and the printed digits of it.
    ld k = nbelow(w, ie, x.v), near = INFINITY;
    for (ld j : {k - 1, k})
      if (j >= 1) near = fminl(near, fabsl(level(ie, (int)j, w.uu, w.ww, w.ss, w.pi) - x.v));
    EXPECT_LE(near, wellpar.tol + 4 * DBL_EPSILON * x.v + digits4(x) / 2 + slack(x.v))
        << "an excited level at " << (double)x.v;
    ++seen["gives an excited level"];
  } else if (std::regex_match(says, m, std::regex(" holds an excited (\\w+) level near (.*)"))) {
    EXPECT_EQ(m[1].str(), name);
    std::string xs = m[2].str();
    const char* q = xs.c_str();
    num x;
    ASSERT_TRUE(readraw(q, &x));
    readsym(w, q, {&x});
    EXPECT_EQ(n, 1) << "one level in the interval";
    EXPECT_GE(na, 1) << "the lowest below it";
    ld e = level(ie, (int)na, w.uu, w.ww, w.ss, w.pi);
    EXPECT_LE(fabsl(e - x.v), digits4(x) / 2 + slack(e)) << "the level at " << (double)e;
    ++seen["an excited level near"];
  } else if (std::regex_match(says, m, std::regex(" ends at (an excited (\\w+) level|E(\\d))"))) {
    // A level of the parity within a hair of an end: excited, or the lowest.
    EXPECT_EQ(m[2].matched ? m[2].str() : m[3].str(), m[2].matched ? name : std::to_string(ie + 1));
    ld k = nbelow(w, ie, a), near = INFINITY;
    for (ld e : {a, b})
      for (ld j : {k - 1, k, k + 1})
        if (j >= (m[2].matched ? 1 : 0) && j <= (m[2].matched ? INFINITY : 0))
          near = fminl(near, fabsl(level(ie, (int)j, w.uu, w.ww, w.ss, w.pi) - e) / e);
    EXPECT_LE(near, 1e-12) << "a level at an end";
    ++seen["ends at a level"];
  } else if (std::regex_match(says, m,
                              std::regex(" holds (\\d+)( to (\\d+))? (excited )?(\\w+) "
                                         "levels?"))) {
    EXPECT_EQ(m[5].str(), name);
    ld n0 = atof(m[1].str().c_str()), n1 = m[2].matched ? atof(m[3].str().c_str()) : n0;
    EXPECT_TRUE(n0 <= n && n <= n1) << (double)n << " levels in the interval";
    if (m[4].matched) {
      EXPECT_GE(na, 1) << "the lowest below it";
    }
    ++seen[m[2].matched ? "holds n to m levels" : "holds n levels"];
  } else {
    ADD_FAILURE() << "a statement not known";
  }
}

// Checks what the notes say of where the levels were found, against the levels found on their
// own: each level the wider search found lies in its printed range, whose ends round outward
// the bounds they print, every statement on the file's intervals is true of them, and the end
// of a search with no level is printed with the ends of its interval.
void checkwhere(const well& w, const std::string& notes) {
  std::vector<int> found;
  for (int ie = 0; ie < 2; ++ie)
    if (eigsol.find.kfound[ie] == 1) found.push_back(ie);
  bool said = false;
  size_t at = 0;
  for (size_t k; at <= notes.size(); at = k + 2) {
    k = notes.find("; ", at);
    if (k == std::string::npos) k = notes.size();
    std::string part = notes.substr(at, k - at);
    std::smatch m;
    if (std::regex_match(part, m,
                         std::regex("E(\\d) is the end of the (\\w+) search in (.*), "
                                    "not a level"))) {
      int ie = m[1].str()[0] - '1';
      EXPECT_EQ(eigsol.find.kfound[ie], 2) << part;
      EXPECT_EQ(m[2].str(), ie == 0 ? "even" : "odd");
      const char* p = part.c_str() + m.position(3);
      num lo, hi;
      ASSERT_TRUE(readspan(w, p, &lo, &hi)) << part;
      checkends(lo, hi, wellpar.el[ie], wellpar.eu[ie], part);
      ++seen["end of the search"];
    }
    if (!part.starts_with("a wider search found ")) continue;
    SCOPED_TRACE(part);
    said = true;
    // The ranges: "E1 and E2 in r", or "E1 in r and E2 in r", or one of them.
    const char* p = part.c_str() + strlen("a wider search found ");
    bool both = strncmp(p, "E1 and E2 in ", 13) == 0;
    std::vector<int> named;
    while (true) {
      int ie = p[1] - '1';
      ASSERT_TRUE(p[0] == 'E' && (ie == 0 || ie == 1)) << p;
      named.push_back(ie);
      if (both) named.push_back(1);
      p += both ? 13 : 6;
      num lo, hi;
      ASSERT_TRUE(readspan(w, p, &lo, &hi)) << p;
      for (int j : both ? std::vector<int>{0, 1} : std::vector<int>{ie}) {
        ld e = lowestlevel(j, w.uu, w.ww, w.ss, w.pi);
        double ef = j == 0 ? eigsol.E1 : eigsol.E2, u = zarneerr(ef);
        EXPECT_TRUE(lo.v <= e + slack(e) && e - slack(e) <= hi.v)
            << "E" << j + 1 << " = " << (double)e << " in its range";
        checkends(lo, hi, fmin(eigsol.find.elw[j], ef - u), fmax(eigsol.find.euw[j], ef + u),
                  "range");
      }
      if (strncmp(p, " and ", 5) != 0) break;
      p += 5;
    }
    EXPECT_EQ(named, found) << "the levels the wider search found";
    ASSERT_EQ(strncmp(p, ": the file's ", 13), 0) << p;
    std::string why = p + 13;
    if (std::regex_match(why, m, std::regex("intervals hold no level( below U)? for this shape"))) {
      // None below U where either runs past it.
      ASSERT_EQ(found.size(), 2u);
      bool past = wellpar.eu[0] >= w.uu || wellpar.eu[1] >= w.uu;
      EXPECT_EQ(m[1].matched, past);
      for (int ie = 0; ie < 2; ++ie)
        checkheld(w, ie,
                  std::string("interval holds no ") + (ie == 0 ? "even" : "odd") + " level" +
                      (wellpar.eu[ie] >= w.uu ? " below U" : "") + " for this shape");
      continue;
    }
    // One statement for each, the second after " and " (", and " after a comma) and "its" for
    // an interval that is not named.
    std::smatch sep;
    std::vector<std::string> says;
    if (std::regex_search(why, sep, std::regex("(, and | and )(its )?(?=interval|[-0-9])"))) {
      says = {sep.prefix().str(), sep.suffix().str()};
      EXPECT_EQ(sep[2].matched, says[1].starts_with("interval")) << why;
    } else {
      says = {why};
    }
    ASSERT_EQ(says.size(), found.size()) << why;
    for (size_t i = 0; i < found.size(); ++i) checkheld(w, found[i], says[i]);
  }
  EXPECT_EQ(said, !found.empty()) << notes;
}

// The notes in full, as the band begins to draw them.
std::string notes() {
  char s[2000];
  zarnnotes(s, sizeof s);
  return s;
}

// The files the notes were once untrue for, and a few whose intervals hold each kind of level:
// line 2 and tol, and words the notes must say, each true of the levels found on their own. The
// ranges once printed to the nearest left out E1 (the first); an interval that holds one
// excited level (the odd one of the first two) or runs past U and holds E2 (the third) was said
// to hold none; the README's (the fourth), and one that begins below 0 (the fifth).
TEST_F(Plot, TheNotesOnTheFilesIntervalsAreTrue) {
  const struct {
    double l2[7], tol;
    const char* says;
  } cases[] = {
      {{226763.01, 620.63468, 0.71473105, 0, 2.268e5, 3.219e-5, 4.218e-5},
       1.550366e-10,
       " and 0.00003219..0.00004218 holds an excited odd level near 0.00004154"},
      {{264.75345, 0.31747955, 0.028648005, 15.13, 173.1, 84, 108.8},
       1e-6,
       "15.13..173.1 holds 2 even levels and 84..108.8 holds an excited odd level near 108.2"},
      {{378915.83, 0.001757331, 0.0029545668, 0, 3.789e5, 2.108e5, 5.638e5},
       1e-6,
       "a wider search found E2 in "},
      {{10, 3, 0.2, 0, 10, 0.3, 0.4}, 1e-6, ": the file's 0..10 gives 2.949, an excited level"},
      {{10, 3, 0.2, -0.35, 6, 0.3, 0.4}, 1e-6, ": the file's -0.35..6 gives "},
      {{10, 1, 0.2, 2, 1.5, 12, 20},
       1e-6,
       ": the file's 2..1.5 is empty and its interval holds no odd level below U for this shape"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    wellpar.uu0 = c.l2[0], wellpar.ww0 = c.l2[1], wellpar.ss0 = c.l2[2];
    wellpar.el[0] = c.l2[3], wellpar.eu[0] = c.l2[4];
    wellpar.el[1] = c.l2[5], wellpar.eu[1] = c.l2[6];
    wellpar.tol = c.tol;
    rlog.clear();
    zarneps(c.l2[0], c.l2[1], c.l2[2]);
    std::string all = notes();
    EXPECT_NE(all.find(c.says), std::string::npos) << all;
    // On the row after the numbers, which may take two (a period too short to follow says so).
    std::string row = readline(648).starts_with("dE") ? readline(668) : readline(648);
    EXPECT_TRUE(all.starts_with(row.substr(0, 60))) << "the notes are what is drawn";
    checkwhere(solved(0), all);
  }
  EXPECT_GT(seen["holds it, past U"], 0) << "the third says so";
}

// An interval about some of the levels of parity ie of the shape: about the lowest, an excited
// one, several from the lowest on or above it, from below the lowest to past U, above U, over
// the whole well, reversed, empty or the shipped one.
void pickinterval(std::mt19937_64& rng, int ie, double uu, double ww, double ss, double* a,
                  double* b) {
  std::uniform_real_distribution<double> u01(0, 1);
  auto lv = [&](int n) { return (double)level(ie, n, uu, ww, ss, 3.14159265L); };
  int n = (int)(rng() % 4), m = n + 1 + (int)(rng() % 3);
  double e = lv(n), gap = fmin(lv(n + 1) - e, n ? e - lv(n - 1) : e);
  *a = 1.5 + 0.5 * ie, *b = *a + 0.5;
  if (!(lv(0) < uu)) return;
  switch (rng() % 9) {
  case 0: // about one level
    if (e < uu) *a = e - gap * 0.4 * u01(rng), *b = e + gap * 0.4 * u01(rng);
    break;
  case 1: // levels n..m - 1
    if (lv(m) < uu) *a = e - gap * 0.4 * u01(rng), *b = lv(m) - (lv(m) - lv(m - 1)) * 0.5;
    break;
  case 2: // from below the lowest past U
    *a = lv(0) * u01(rng), *b = uu * (1 + u01(rng));
    break;
  case 3: // above U
    *a = uu * (1 + u01(rng)), *b = *a * 2;
    break;
  case 4: // the whole well
    *a = 0, *b = uu;
    break;
  case 5: // reversed about the lowest, or empty
    *a = lv(0) * 1.1, *b = u01(rng) < 0.5 ? lv(0) * 0.9 : *a;
    break;
  case 6: // from an excited level's neighbourhood past U
    *a = e - gap * 0.4, *b = uu * 1.01;
    break;
  default: // the shipped interval
    break;
  }
}

// Random files from U w^2 = 0.3 (no odd level) to 10^6, each interval about some of its levels (see
// pickinterval), barriers thin to thick, tolerances coarse to fine, in the program's units: every
// range the notes print holds its level and rounds its bounds outward, every statement on the
// file's intervals is true of the levels found on their own. Prints how many of each kind were
// said. NOTE: ZARN_RANDOM_FILES and ZARN_RANDOM_SEED set the number of files (800) and the seed
// (27).
TEST_F(Plot, TheNotesOnRandomFilesAreTrue) {
  const char *nenv = getenv("ZARN_RANDOM_FILES"), *senv = getenv("ZARN_RANDOM_SEED");
  const int nmax = nenv ? atoi(nenv) : 800;
  std::mt19937_64 rng(senv ? strtoull(senv, nullptr, 10) : 27);
  std::uniform_real_distribution<double> u01(0, 1);
  const double tols[] = {1e-6, 1e-4, 1e-9, 1e-3, 1e-12, 0.05};
  const char* systems[] = {"model", "electron", "gaas", "ammonia"};
  seen.clear();
  int nbad = 0, nnotes = 0;
  for (int f = 0; f < nmax; ++f) {
    double ww = pow(10, -1 + 2 * u01(rng)), uu = pow(10, -0.5 + 6.5 * u01(rng)) / (ww * ww);
    double ss = u01(rng) < 0.15 ? 2 + 10 * u01(rng) : u01(rng) * u01(rng);
    wellpar.tol = tols[rng() % 6];
    const char* sys = systems[rng() % 4];
    kunits = zarnunitfind(sys);
    for (int ie = 0; ie < 2; ++ie)
      pickinterval(rng, ie, uu, ww, ss, &wellpar.el[ie], &wellpar.eu[ie]);
    rlog.clear();
    zarneps(uu, ww, ss);
    std::string all = notes();
    nnotes += all.find("a wider search") != std::string::npos;
    testing::TestPartResultArray failed;
    {
      testing::ScopedFakeTestPartResultReporter catcher(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failed);
      checkwhere(solved(systemjoule(sys)), all);
    }
    if (failed.size() > 0 && ++nbad <= 10)
      ADD_FAILURE() << "file " << f << " in " << sys << ": U " << uu << " w " << ww << " s " << ss
                    << " tol " << wellpar.tol << " [" << wellpar.el[0] << " " << wellpar.eu[0]
                    << "] [" << wellpar.el[1] << " " << wellpar.eu[1] << "]: " << all << "\n"
                    << failed.GetTestPartResult(0).message();
  }
  printf("notes on random files: %d files, %d with a wider search, %d untrue;", nmax, nnotes, nbad);
  for (const auto& [kind, n] : seen) printf(" %s %d,", kind.c_str(), n);
  printf("\n");
  EXPECT_EQ(nbad, 0);
  // Every kind of statement is among them.
  for (const char* kind :
       {"none", "none below U", "empty", "holds it, past U", "gives an excited level",
        "an excited level near", "holds n levels", "end of the search"})
    EXPECT_GT(seen[kind], 0) << kind;
}

// In a physical system the notes give their energies in its units with the symbol: the shipped
// well with a thin barrier (no even level in the file's interval), the wells in the other
// systems, a well with no odd level (the end of the search) and a splitting below the doubles'
// rounding (the energy it is at).
TEST_F(Plot, TheNotesAreInTheUnitsChosen) {
  const struct {
    const char* sys;
    double l2[7], tol;
    const char* says;
  } cases[] = {
      {"gaas", {10, 1, 0.0667, 1.5, 2, 2, 2.5}, 1e-6, " meV: the file's interval holds no even"},
      {"electron",
       {264.75345, 0.31747955, 0.028648005, 15.13, 173.1, 84, 108.8},
       1e-6,
       " eV holds an excited odd level near "},
      {"ammonia", {10, 3, 0.2, 0, 10, 0.3, 0.4}, 1e-6, " cm"},
      {"gaas", {0.5, 1, 0.2, 1.5, 2, 2, 2.5}, 1e-6, " meV, not a level"},
      {"gaas",
       {10, 1, 5, 1.5, 2, 2, 2.5},
       1e-30,
       "the splitting is below the doubles' rounding at E = "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sys) + ": " + c.says);
    kunits = zarnunitfind(c.sys);
    wellpar.uu0 = c.l2[0], wellpar.ww0 = c.l2[1], wellpar.ss0 = c.l2[2];
    wellpar.el[0] = c.l2[3], wellpar.eu[0] = c.l2[4];
    wellpar.el[1] = c.l2[5], wellpar.eu[1] = c.l2[6];
    wellpar.tol = c.tol;
    rlog.clear();
    zarneps(c.l2[0], c.l2[1], c.l2[2]);
    std::string all = notes();
    EXPECT_NE(all.find(c.says), std::string::npos) << all;
    well w = solved(systemjoule(c.sys));
    checkwhere(w, all);
    size_t at = all.find("rounding at E = ");
    if (at == std::string::npos) continue;
    // The energy the splitting is below the rounding of, in the system's unit.
    const char* p = all.c_str() + at + 16;
    num e;
    ASSERT_TRUE(readraw(p, &e));
    readsym(w, p, {&e});
    EXPECT_LE(fabsl(e.v - fmax(eigsol.E1, eigsol.E2)), digits4(e) / 2 + slack(e.v)) << all;
  }
}

// An interval that ends at a level, to the doubles' rounding: whether it holds that level the
// phase in doubles cannot tell, and the notes say what is true either way. The intervals end at
// the first excited level of each parity, or begin at it, from between the lowest two.
TEST_F(Plot, AnIntervalEndingAtALevel) {
  seen.clear();
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> u01(0, 1);
  for (int f = 0; f < 40; ++f) {
    double ww = pow(10, -0.5 + u01(rng)), uu = pow(10, 2 + 2 * u01(rng)) / (ww * ww);
    double ss = 0.5 * u01(rng);
    for (int ie = 0; ie < 2; ++ie) {
      double l0 = (double)level(ie, 0, uu, ww, ss, 3.14159265L);
      double l1 = (double)level(ie, 1, uu, ww, ss, 3.14159265L);
      double l2 = (double)level(ie, 2, uu, ww, ss, 3.14159265L);
      wellpar.el[ie] = f % 2 ? (l0 + l1) / 2 : l1, wellpar.eu[ie] = f % 2 ? l1 : (l1 + l2) / 2;
    }
    rlog.clear();
    zarneps(uu, ww, ss);
    SCOPED_TRACE(f);
    checkwhere(solved(0), notes());
  }
  EXPECT_GT(seen["ends at a level"], 0);
}

} // namespace
