// measured.cpp: the readout's text of the period measured from a run, beside the predicted one.
#include "zarnunits.h"

#include <cmath>
#include <cstdio>

// The most a crossing time can be off, in steps, for frames gap steps apart and a motion of
// period t steps. The share is one half less a multiple of cos(phi), and a line through the
// frames around a crossing, whose phases lie h = 2 pi gap / t apart, meets one half at most
// pi^2 h^2 / (60 (pi^2 - h^2)) of the gap away from where cos(phi) = 0 (and never outside it).
static double zarncrosserr(double t, int32_t gap) {
  double h = 2 * M_PI * gap / t, pp = M_PI * M_PI;
  return gap * fmin(1, pp * h * h / (60 * (pp - h * h)));
}

// The most the fitted period can be off, in steps: the crossings' resolution, a tenth of a step;
// twice the standard error of the fit; and the most n crossing times each off by at most e can
// move twice the slope, 2 e sum |j - jm| / sum (j - jm)^2 = 2 e floor(n^2 / 4) / (n (n^2 - 1) /
// 12).
static double zarnfiterr(const permeas_t& m, double t) {
  double n = m.ncross < NCROSS ? m.ncross : NCROSS, e = zarncrosserr(t, m.gap);
  return fmax(fmax(0.1, m.dtm), 24 * e * floor(n * n / 4) / (n * (n * n - 1)));
}

int zarnmeastext(char* s, size_t len) {
  const permeas_t& m = permeas;
  double t = zarnperiod();
  s[0] = 0;
  if (!(t > 0)) return 0;
  if (!zarnfollow()) {
    snprintf(s, len,
             "too fast to follow: one period is under %d steps; halve the speed or press F   ",
             2 * (m.gap > 1 ? m.gap : 1));
    return 0;
  }
  if (m.ncross < 2 || !std::isfinite(m.tm)) return 0;
  // Steps, or in a physical system the time unit the period reads best in: k of that unit a step.
  const char* sym = "steps";
  double k = kunits > 0 ? zarnstepunit(t, &sym) : 1, q = 0.1 * k;
  int pmin = (int)floor(log10(q));
  // The motion turns with the program's dE, d, the true one lies within u of it: the true period
  // lies in [tm d / (d + u), tm d / (d - u)], tm within the fit's uncertainty of the motion's.
  char a[96], b[96];
  double d = eigsol.E2 - eigsol.E1, u = zarnderr(), e = zarnfiterr(m, t);
  double lo = (m.tm - e) * d / (d + u), hi = (m.tm + e) * d / (d - u);
  if (hi - m.tm <= 1.1 * (m.tm - lo))
    zarnpm(a, sizeof a, m.tm * k, (hi - m.tm) * k, 2, pmin);
  else
    zarnspan(a, sizeof a, lo * k, hi * k, 2);
  lo = t * d / (d + u), hi = t * d / (d - u);
  if (!(hi - t >= 0.5 * 0.1))
    zarnknown(b, sizeof b, t * k, q);
  else if (hi - t <= 1.1 * (t - lo))
    zarnpm(b, sizeof b, t * k, (hi - t) * k, 2, pmin);
  else
    zarnspan(b, sizeof b, lo * k, hi * k, 2);
  if (kunits > 0)
    snprintf(s, len, "T measured %s %s, predicted %s %s   ", a, sym, b, sym);
  else
    snprintf(s, len, "T measured %s steps, predicted %s   ", a, b);
  return 1;
}
