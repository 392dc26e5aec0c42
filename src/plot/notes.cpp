// notes.cpp: what the readout says of the search's results: dE and T to the digits the search
// supports, and the notes on where each level was found, a tolerance too coarse for the
// splitting, a level at the top of the well, and a well wider than the picture.
#include "zarnunits.h"
#include "zarnwin.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

double zarnderr(void) {
  double e = fmax(fabs(eigsol.E1), fabs(eigsol.E2));
  return 2 * wellpar.tol + 8 * DBL_EPSILON * e;
}

bool zarntollimit(void) {
  double e = fmax(fabs(eigsol.E1), fabs(eigsol.E2));
  return 2 * wellpar.tol >= 8 * DBL_EPSILON * e;
}

double zarneerr(double e) {
  return wellpar.tol + 4 * DBL_EPSILON * fabs(e);
}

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
  double d = eigsol.E2 - eigsol.E1, u = zarnderr(), t = zarnperiod();
  double c = 2 * wellpar.pi / fabs(wellpar.dph * speed.f); // the steps of a period at the speed
  double lo = c / (d + u), hi = c / (d - u);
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

// Appends text to s after a "; " when s holds something already.
static void zarnjoin(char* s, size_t len, const char* text) {
  size_t n = strlen(s);
  if (text[0] && n < len) snprintf(s + n, len - n, "%s%s", n ? "; " : "", text);
}

// Where the level of state ie was found when not in the file's interval, or that it is none.
static void zarnwhere(char* s, size_t len, int ie) {
  const char* name = ie == 0 ? "even" : "odd";
  double el = wellpar.el[ie], eu = wellpar.eu[ie], ef = eigfind.efile[ie];
  char t[200], why[100];
  if (eigfind.kfound[ie] == 2) {
    snprintf(t, sizeof t, "E%d is the end of the %s search in %.4g..%.4g, not a level", ie + 1,
             name, el, eu);
  } else if (eigfind.kfound[ie] == 1) {
    if (ef != ef)
      snprintf(why, sizeof why, "no %s level found in %.4g..%.4g", name, el, eu);
    else if (ef > 0 && ef < readout.uu)
      snprintf(why, sizeof why, "%.4g..%.4g gives %.4g, an excited level", el, eu, ef);
    else
      snprintf(why, sizeof why, "%.4g..%.4g gives %.4g, not below U", el, eu, ef);
    snprintf(t, sizeof t, "E%d in %.4g..%.4g (%s)", ie + 1, eigfind.elw[ie], eigfind.euw[ie], why);
  } else {
    return;
  }
  zarnjoin(s, len, t);
}

void zarnwide(char* s, size_t len) {
  s[0] = 0;
  const plotpar_t& p = plotpar;
  double ww = readout.ww, ss = readout.ss;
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
  zarnwhere(s, len, 0);
  zarnwhere(s, len, 1);
  double d = eigsol.E2 - eigsol.E1, u = zarnderr();
  double e = fmax(fabs(eigsol.E1), fabs(eigsol.E2));
  if (eigfind.kfound[0] != 2 && eigfind.kfound[1] != 2 && !(d > u)) {
    char t[160];
    if (zarntollimit())
      snprintf(t, sizeof t, "tol = %g is too coarse for the splitting: lower it on line 4",
               wellpar.tol);
    else
      snprintf(t, sizeof t,
               "the splitting is below the doubles' rounding at E = %.4g (%.1e): a lower tol "
               "cannot resolve it",
               e, 8 * DBL_EPSILON * e);
    zarnjoin(s, len, t);
  }
  // A level within its uncertainty of U is there all the same.
  for (int ie = 0; ie < 2; ++ie) {
    double ei = ie == 0 ? eigsol.E1 : eigsol.E2;
    if (eigfind.kfound[ie] != 2 && ei + zarneerr(ei) >= readout.uu) {
      char t[120];
      snprintf(t, sizeof t, "E%d lies within its uncertainty of U: a level just below U", ie + 1);
      zarnjoin(s, len, t);
    }
  }
}

COLORREF zarnnotecolor(void) {
  return zarnwarn[0] ? 0x808080 : clrref[5];
}
