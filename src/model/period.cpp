// SPDX-License-Identifier: GPL-3.0-or-later
// period.cpp: the tunnelling period predicted from the splitting, with the uncertainties of the
// levels and of the splitting from the search, and the period measured from the motion of a run:
// the times at which the share of the density in the left well crosses one half, half a period
// apart, and the period as twice their least-squares slope against their count.
#include "zarnmodel.h"

#include <cfloat>
#include <cmath>

permeas_t permeas;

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

double zarnperiod(void) {
  double d = eigsol.E2 - eigsol.E1, rate = d * wellpar.dph * speed.f;
  if (eigsol.find.kfound[0] == 2 || eigsol.find.kfound[1] == 2 || !(d > zarnderr())) return 0;
  return rate == 0 || rate != rate ? 0 : 2 * wellpar.pi / fabs(rate);
}

void zarnperrange(double* lo, double* hi) {
  double d = eigsol.E2 - eigsol.E1, u = zarnderr();
  double c = 2 * wellpar.pi / fabs(wellpar.dph * speed.f); // the steps of a period at the speed
  *lo = c / (d + u);
  *hi = c / (d - u);
}

void zarnpersec(int k, double* t, double* lo, double* hi) {
  double d = eigsol.E2 - eigsol.E1, u = zarnderr(), j = zarneunit(k);
  *t = HPL / (d * j);
  *lo = HPL / ((d + u) * j);
  *hi = HPL / ((d - u) * j);
}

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

// The motion turns with the program's dE, d, the true one lies within u of it: the true period
// lies in [tm d / (d + u), tm d / (d - u)], tm within the fit's uncertainty of the motion's.
void zarnmeasrange(double* lo, double* hi) {
  const permeas_t& m = permeas;
  double d = eigsol.E2 - eigsol.E1, u = zarnderr(), e = zarnfiterr(m, zarnperiod());
  *lo = (m.tm - e) * d / (d + u);
  *hi = (m.tm + e) * d / (d - u);
}
