// measured.cpp: the readout's text of the period measured from a run, beside the predicted one.
#include "zarnwin.h"

#include <cmath>
#include <cstdio>

// Prints "v +/- dv" with dv rounded up to two significant digits, to a tenth at the finest, and
// v rounded to the same place.
static void zarnpmup(char* buf, size_t len, double v, double dv) {
  if (!(dv < 1e15 && fabs(v) < 1e15)) {
    snprintf(buf, len, "%.2g +/- %.2g", v, dv);
    return;
  }
  int p = (int)fmax(floor(log10(fmax(dv, 0.1))) - 1, -1);
  double q = pow(10.0, p);
  snprintf(buf, len, "%.*f +/- %.*f", p < 0 ? 1 : 0, round(v / q) * q, p < 0 ? 1 : 0,
           ceil(dv / q * (1 - 1e-12)) * q);
}

void zarnmeastext(char* s, size_t len) {
  const permeas_t& m = permeas;
  double t = zarnperiod();
  s[0] = 0;
  if (m.ncross < 2 || !(t > 0) || !std::isfinite(m.tm)) return;
  char a[96], b[96];
  if (m.dtm > 0)
    zarnpmup(a, sizeof a, m.tm, m.dtm);
  else
    snprintf(a, sizeof a, fabs(m.tm) < 1e7 ? "%.1f" : "%.3g", m.tm);
  // The prediction's uncertainty from dE's, as the readout gives it.
  double dt = t * zarnderr() / fabs(eigsol.E2 - eigsol.E1);
  if (dt >= 0.05)
    zarnpmup(b, sizeof b, t, dt);
  else
    snprintf(b, sizeof b, t < 1e7 ? "%.1f" : "%.3g", t);
  snprintf(s, len, "T measured %s steps, predicted %s   ", a, b);
}
