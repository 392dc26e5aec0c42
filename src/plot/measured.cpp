// SPDX-License-Identifier: GPL-3.0-or-later
// measured.cpp: the readout's text of the period measured from a run, beside the predicted one.
#include "zarnunits.h"

#include <cmath>
#include <cstdio>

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
  char a[96], b[96];
  double lo, hi;
  zarnmeasrange(&lo, &hi);
  if (hi - m.tm <= 1.1 * (m.tm - lo))
    zarnpm(a, sizeof a, m.tm * k, (hi - m.tm) * k, 2, pmin);
  else
    zarnspan(a, sizeof a, lo * k, hi * k, 2);
  zarnperrange(&lo, &hi);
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
