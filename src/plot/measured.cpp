// measured.cpp: the readout's text of the period measured from a run, beside the predicted one.
#include "zarnunits.h"

#include <cmath>
#include <cstdio>

void zarnmeastext(char* s, size_t len) {
  const permeas_t& m = permeas;
  double t = zarnperiod();
  s[0] = 0;
  if (m.ncross < 2 || !(t > 0) || !std::isfinite(m.tm)) return;
  // Steps, or in a physical system the time unit the period reads best in: k of that unit a step.
  const char* sym = "steps";
  double k = kunits > 0 ? zarnstepunit(t, &sym) : 1, q = 0.1 * k;
  int pmin = (int)floor(log10(q));
  // The crossings are placed to a tenth of a step at the finest; the prediction's range is dE's.
  char a[96], b[96];
  if (m.dtm > 0)
    zarnpm(a, sizeof a, m.tm * k, m.dtm * k, 2, pmin);
  else
    zarnknown(a, sizeof a, m.tm * k, q);
  double d = fabs(eigsol.E2 - eigsol.E1), u = zarnderr(), hi = t * d / (d - u),
         lo = t * d / (d + u);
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
}
