// period.cpp: the tunnelling period measured from the motion of a run: the times at which the
// share of the density in the left well crosses one half, half a period apart, and the period
// as twice their least-squares slope against their count.
#include "zarnwin.h"

#include <cmath>

permeas_t permeas;

void zarnmeasnew(void) {
  permeas.iprev = 0;
  permeas.gap = 1;
  permeas.ncross = 0;
  permeas.tm = permeas.dtm = 0;
}

// Fits the crossing times t_j = a + b j: the period is 2 b, and from three crossings on its
// uncertainty twice the standard error of 2 b from the residuals.
static void zarnmeasfit(void) {
  permeas_t& m = permeas;
  int n = m.ncross < NCROSS ? m.ncross : NCROSS;
  m.tm = m.dtm = 0;
  if (n < 2) return;
  double jm = 0.5 * (n - 1), tmean = 0, sxx = 0, sxt = 0, rr = 0;
  for (int j = 0; j < n; ++j) tmean += m.tcross[j] / n;
  for (int j = 0; j < n; ++j) {
    sxx += (j - jm) * (j - jm);
    sxt += (j - jm) * (m.tcross[j] - tmean);
  }
  double b = sxt / sxx;
  for (int j = 0; j < n; ++j) {
    double r = m.tcross[j] - tmean - b * (j - jm);
    rr += r * r;
  }
  m.tm = 2 * b;
  if (n > 2) m.dtm = 2 * 2 * std::sqrt(rr / (n - 2) / sxx);
}

bool zarnmeasadd(int32_t step, double left, double* t) {
  permeas_t& m = permeas;
  if (!(left >= 0)) return false;
  if (m.iprev > 0 && step - m.iprev > m.gap) m.gap = step - m.iprev;
  bool crossed = m.iprev > 0 && step > m.iprev && (m.lprev < 0.5) != (left < 0.5);
  if (crossed) {
    *t = m.iprev + (step - m.iprev) * (0.5 - m.lprev) / (left - m.lprev);
    if (m.ncross < NCROSS) m.tcross[m.ncross] = *t;
    ++m.ncross;
    zarnmeasfit();
  }
  m.iprev = step;
  m.lprev = left;
  return crossed;
}

bool zarnfollow(void) {
  double t = zarnperiod(), d = eigsol.E2 - eigsol.E1;
  return t > 0 && t * d / (d + zarnderr()) > 2.0 * (permeas.gap > 1 ? permeas.gap : 1);
}
