// SPDX-License-Identifier: GPL-3.0-or-later
// notes.cpp: what the readout says of the search's results: dE and T to the digits the search
// supports, and the notes on where each level was found, a tolerance too coarse for the
// splitting, a level at the top of the well, and a well wider than the picture; the colours of
// notes and of the numbers a class must read.
#include "zarnunits.h"
#include "zarnwin.h"
#include "zarnmap.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

// Prints the period t whose true value lies in [lo, hi]: rounded, as "216", where that rounding
// holds the whole range (to the step, to three digits from 10^7 up and below ten steps); else as
// "t +/- dt" with dt to two digits where the range is nearly symmetric about t, and as the range
// "lo..hi" where it is not.
static void zarntsteps(char* buf, size_t len, double t, double lo, double hi) {
  int p = t >= 1e7 || t < 10 ? (int)floor(log10(t)) - 2 : 0;
  double q = pow(10.0, p), r = round(t / q) * q;
  if (lo >= r - 0.5 * q && hi <= r + 0.5 * q && p > 0)
    snprintf(buf, len, "%.3g", r);
  else if (lo >= r - 0.5 * q && hi <= r + 0.5 * q)
    zarnknown(buf, len, r, q);
  else if ((hi - t) <= 1.1 * (t - lo))
    zarnpm(buf, len, t, hi - t, 2, t < 10 ? INT_MIN : 0);
  else
    zarnspan(buf, len, lo, hi, 2);
}

int zarnsteptext(char* buf, size_t len) {
  double d = eigsol.E2 - eigsol.E1, u = zarnderr(), t = zarnperiod(), lo, hi;
  zarnperrange(&lo, &hi);
  if (!(t > 0) || !(d > u) || !std::isfinite(u) || !std::isfinite(hi)) {
    snprintf(buf, len, "-");
    return -1;
  }
  zarntsteps(buf, len, t, lo, hi);
  return strstr(buf, "+/-") || strstr(buf, "..") ? 1 : 0;
}

void zarndetext(char* s, size_t len) {
  char a[64], b[96];
  double d = eigsol.E2 - eigsol.E1, u = zarnderr();
  if (!std::isfinite(u) || !std::isfinite(d)) {
    snprintf(s, len, "dE = -   T = -   ");
    return;
  }
  if (!(d > u)) {
    snprintf(s, len, "dE < %s   T = -   ", zarnbelow(a, sizeof a, d, u));
    return;
  }
  int k = zarnsteptext(b, sizeof b);
  if (k < 0) {
    snprintf(s, len, "dE = %s   T = -   ", zarnknown(a, sizeof a, d, u));
    return;
  }
  if (k > 0)
    zarnpm(a, sizeof a, d, u, 1, INT_MIN);
  else
    zarnknown(a, sizeof a, d, u);
  snprintf(s, len, "dE = %s   T = %s steps   ", a, b);
}

void zarnudetext(char* s, size_t len) {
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
  double t, lo, hi;
  zarnpersec(kunits, &t, &lo, &hi);
  int sig = k > 0 || (k < 0 && hi - lo >= 2e-3 * t) ? 1 : 0;
  zarnshowe(a, sizeof a, de, u, sig);
  zarnin(b, sizeof b, de * j / HPL, u * j / HPL, sig, zarnfscale(de * j / HPL));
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

// Appends text to s after a "; " when s holds something already.
static void zarnjoin(char* s, size_t len, const char* text) {
  size_t n = strlen(s);
  if (text[0] && n < len) snprintf(s + n, len - n, "%s%s", n ? "; " : "", text);
}

// Prints the energy e to four significant digits in the unit system chosen.
static const char* zarnnotee(char* buf, size_t len, double e) {
  if (kunits > 0) return zarnshowe(buf, len, e, 0, 0);
  return zarnknown(buf, len, e, pow(10.0, floor(log10(fabs(e))) - 3));
}

// What the file's interval of a parity holds at the shape: nothing (it is reversed or empty), no
// level, no level below U (it runs past U), or something else.
enum { HEMPTY, HNONE, HNONEU, HOTHER };

// Writes into t what the file's interval of state ie holds at the shape solved, in the words
// that follow its name ("holds no even level", "gives 2.949, an excited level", "holds 2 even
// levels", ...), each counted from the phase of the matching, so that it is true however the
// phase's rounding falls; returns which of HEMPTY..HOTHER it is.
static int zarnholds(char* t, size_t len, int ie) {
  const char* name = ie == 0 ? "even" : "odd";
  double uu = eigsol.uu, ww = eigsol.ww, ss = eigsol.ss;
  double el = wellpar.el[ie], eu = wellpar.eu[ie], ef = eigsol.find.efile[ie];
  char x[80];
  if (!(el < eu)) {
    snprintf(t, len, "is empty");
    return HEMPTY;
  }
  // At least a0 and at most a1 levels of the parity lie below el, b0 to b1 below eu (or U).
  double a0, a1, b0, b1;
  zarncount(ie, uu, ww, ss, el, &a0, &a1);
  zarncount(ie, uu, ww, ss, eu, &b0, &b1);
  double n0 = fmax(b0 - a1, 0), n1 = b1 - a0;
  bool past = !(eu < uu);
  if (n1 == 0) {
    snprintf(t, len, "holds no %s level%s", name, past ? " below U" : "");
    return past ? HNONEU : HNONE;
  }
  // What the file's search gave is an excited level where one lies within its uncertainty and
  // the lowest surely below that.
  if (ef > 0 && ef < uu) {
    double u = zarneerr(ef), c0, c1, d0, d1;
    zarncount(ie, uu, ww, ss, ef - u, &c0, &c1);
    zarncount(ie, uu, ww, ss, ef + u, &d0, &d1);
    if (c0 >= 1 && d0 > c1) {
      snprintf(t, len, "gives %s, an excited level", zarnnotee(x, sizeof x, ef));
      return HOTHER;
    }
  }
  if (a1 == 0 && b0 >= 1 && (past || n1 == 1))
    snprintf(t, len, "holds E%d%s", ie + 1, past ? " but runs past U" : "");
  else if (a0 >= 1 && n0 == 1 && n1 == 1)
    snprintf(t, len, "holds an excited %s level near %s", name,
             zarnnotee(x, sizeof x, zarnnth(ie, uu, ww, ss, a0, el, eu)));
  else if (n0 == 0 && n1 == 1 && a0 >= 1) // the one level there may be lies at an end
    snprintf(t, len, "ends at an excited %s level", name);
  else if (n0 == 0 && n1 == 1)
    snprintf(t, len, "ends at E%d", ie + 1);
  else if (n0 == n1)
    snprintf(t, len, "holds %.0f %s%s level%s", n0, a0 >= 1 ? "excited " : "", name,
             n0 == 1 ? "" : "s");
  else
    snprintf(t, len, "holds %.0f to %.0f %s%s levels", n0, n1, a0 >= 1 ? "excited " : "", name);
  return HOTHER;
}

// The range the level of state ie lies in after the wider search: the interval searched, and
// within its uncertainty of the energy found.
static const char* zarnfoundin(char* buf, size_t len, int ie) {
  double e = ie == 0 ? eigsol.E1 : eigsol.E2, u = zarneerr(e);
  return zarnshowspan(buf, len, fmin(eigsol.find.elw[ie], e - u), fmax(eigsol.find.euw[ie], e + u));
}

// What the file's intervals held at the shape, that the search of the states ie with k[ie] >= 0
// had to be wider, said once for both. An interval that holds no level is not named: that is the
// common case after a drag, and no fault of the file's.
static void zarnwhy(char* t, size_t len, const int k[2], char h[2][200], char a[2][100]) {
  // Two that hold none are said as one, none below U where either runs past it.
  if ((k[0] == HNONE || k[0] == HNONEU) && (k[1] == HNONE || k[1] == HNONEU)) {
    snprintf(t, len, "the file's intervals hold no level%s for this shape",
             k[0] == HNONEU || k[1] == HNONEU ? " below U" : "");
    return;
  }
  t[0] = 0;
  for (int ie = 0; ie < 2; ++ie) {
    if (k[ie] < 0) continue;
    size_t m = strlen(t);
    // The first's own comma ("gives 2.949, an excited level") asks for one before the second.
    const char* with = !m ? "the file's" : strchr(t, ',') ? ", and" : " and";
    bool bare = k[ie] == HNONE || k[ie] == HNONEU;
    snprintf(t + m, len - m, "%s%s %s %s%s", with, m && bare ? " its" : "",
             bare ? "interval" : a[ie], h[ie], bare ? " for this shape" : "");
  }
}

// Where the levels the wider search found lie and why it was needed, said once for both states;
// then, for a parity with no level below U, that its energy is the end of the file's search.
static void zarnwhere(char* s, size_t len) {
  char t[1000], w[700], a[2][100], r[2][100], h[2][200];
  int k[2] = {-1, -1};
  for (int ie = 0; ie < 2; ++ie) {
    zarnshowspan(a[ie], sizeof a[ie], wellpar.el[ie], wellpar.eu[ie]);
    if (eigsol.find.kfound[ie] != 1) continue;
    zarnfoundin(r[ie], sizeof r[ie], ie);
    k[ie] = zarnholds(h[ie], sizeof h[ie], ie);
  }
  if (k[0] >= 0 || k[1] >= 0) {
    zarnwhy(w, sizeof w, k, h, a);
    if (k[0] < 0 || k[1] < 0)
      snprintf(t, sizeof t, "a wider search found E%d in %s: %s", k[0] < 0 ? 2 : 1, r[k[0] < 0], w);
    else if (strcmp(r[0], r[1]) == 0)
      snprintf(t, sizeof t, "a wider search found E1 and E2 in %s: %s", r[0], w);
    else
      snprintf(t, sizeof t, "a wider search found E1 in %s and E2 in %s: %s", r[0], r[1], w);
    zarnjoin(s, len, t);
  }
  for (int ie = 0; ie < 2; ++ie) {
    if (eigsol.find.kfound[ie] != 2) continue;
    snprintf(t, sizeof t, "E%d is the end of the %s search in %s, not a level", ie + 1,
             ie == 0 ? "even" : "odd", a[ie]);
    zarnjoin(s, len, t);
  }
}

void zarnwide(char* s, size_t len) {
  s[0] = 0;
  const plotpar_t& p = plotpar;
  double ww = eigsol.ww, ss = eigsol.ss;
  // The width handle's right clamp less its left one at s = 0.
  double room = (double)(zarnwright() - HGAPW);
  if (!(ww > 0 && ss >= 0 && p.xsc > 0 && room > 0)) return;
  double half = (double)(ngrid() - 1) * p.dxp;
  if (!(zarnxlen(ss + ww) > half || zarnxlen(ww) > room)) return;
  char t[160];
  double most = floor(fmin(room / ww, half / (ss + ww)));
  if (most >= 1)
    snprintf(t, sizeof t, "the well is wider than the picture: lower xsc (line 3) to %.0f", most);
  else
    snprintf(t, sizeof t, "the well is wider than the picture: lower xsc (line 3)");
  zarnjoin(s, len, t);
}

void zarnnotes(char* s, size_t len) {
  s[0] = 0;
  // What limits the readout comes first, where the levels were found last.
  double d = eigsol.E2 - eigsol.E1, u = zarnderr();
  double e = fmax(fabs(eigsol.E1), fabs(eigsol.E2));
  if (eigsol.find.kfound[0] != 2 && eigsol.find.kfound[1] != 2 && !(d > u)) {
    char t[160];
    const char* sym;
    double f = zarneshown(e, &sym);
    if (zarntollimit())
      snprintf(t, sizeof t, "tol = %g is too coarse for the splitting: lower it on line 4",
               wellpar.tol);
    else
      snprintf(t, sizeof t,
               "the splitting is below the doubles' rounding at E = %.4g%s%s (%.1e): a lower tol "
               "cannot resolve it",
               e * f, sym[0] ? " " : "", sym, 8 * DBL_EPSILON * e * f);
    zarnjoin(s, len, t);
  }
  // A level within its uncertainty of U is there all the same.
  for (int ie = 0; ie < 2; ++ie) {
    double ei = ie == 0 ? eigsol.E1 : eigsol.E2;
    if (eigsol.find.kfound[ie] != 2 && ei + zarneerr(ei) >= eigsol.uu) {
      char t[120];
      snprintf(t, sizeof t, "E%d lies within its uncertainty of U: a level just below U", ie + 1);
      zarnjoin(s, len, t);
    }
  }
  zarnwhere(s, len);
}

COLORREF zarnnotecolor(void) {
  return zarnwarn[0] ? 0x808080 : clrref[5];
}

// The relative luminance of a colour, as WCAG 2 defines it: its sRGB channels made linear and
// weighted by how bright each looks.
static double zarnlum(COLORREF c) {
  static const double weight[3] = {0.2126, 0.7152, 0.0722}; // red, green, blue
  double l = 0;
  for (int i = 0; i < 3; ++i) {
    double v = ((c >> (8 * i)) & 0xFF) / 255.0;
    l += weight[i] * (v <= 0.04045 ? v / 12.92 : pow((v + 0.055) / 1.055, 2.4));
  }
  return l;
}

COLORREF zarnnumcolor(void) {
  // The potential's colour, then the axes', the real part's and the imaginary part's; the
  // levels' colours name E1 and E2 and are left to them.
  static const int order[4] = {0, 5, 3, 4};
  for (int k : order)
    if ((zarnlum(clrref[k]) + 0.05) / 0.05 >= NUMCONTRAST) return clrref[k];
  return 0xFFFFFF;
}
