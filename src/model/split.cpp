// SPDX-License-Identifier: GPL-3.0-or-later
// split.cpp: the splitting of the two levels against the barrier half-width, for the chart that
// shows how fast it falls as the barrier widens, and the law it follows for a thick barrier.
#include "zarnmodel.h"

#include <cfloat>
#include <cstring>

// The share of a point's splitting to which each of its levels is bisected: the splitting is then
// known to 1e-4 of itself, far finer than a pixel of the chart, wherever the doubles allow it.
static const double SPLITREL = 2.5e-5;

void zarnsplit(double uu, double ww, const double* ss, int n, double* de, double* du) {
  int32_t k = kprlv;
  eigfind_t f = eigsol.find;
  kprlv = 0;
  for (int i = 0; i < n; ++i) {
    double kk, alp, e[2];
    int found = 1;
    for (int ie = 0; ie < 2; ++ie) {
      e[ie] = zarnlevel(ie, uu, ww, ss[i], &kk, &alp);
      found = found && eigsol.find.kfound[ie] != 2;
    }
    de[i] = du[i] = NAN;
    if (!found) continue;
    // Each level lies within t of its energy, and within the interval it came from: bisected
    // again there to the tolerance its splitting asks for, down to the doubles' spacing while
    // the splitting is not above its uncertainty. A splitting that shrank on the way asks again.
    double t = wellpar.tol > 0 ? wellpar.tol : 0.0, r = 0.0;
    for (int it = 0; it < 4; ++it) {
      r = 8 * DBL_EPSILON * fmax(fabs(e[0]), fabs(e[1]));
      double d = e[1] - e[0], tn = d > 2 * t + r ? SPLITREL * d : 0.0;
      if (!(tn < 0.5 * t)) break;
      for (int ie = 0; ie < 2; ++ie) {
        double h = t + 4 * DBL_EPSILON * fabs(e[ie]);
        double lo = fmax(e[ie] - h, eigsol.find.elw[ie]), hi = fmin(e[ie] + h, eigsol.find.euw[ie]);
        e[ie] = zarnbisect(ie, uu, ww, ss[i], lo, hi, tn);
      }
      t = tn;
    }
    r = 8 * DBL_EPSILON * fmax(fabs(e[0]), fabs(e[1]));
    de[i] = e[1] - e[0];
    du[i] = 2 * t + r;
  }
  eigsol.find = f;
  kprlv = k;
}

// The ground level of one well of width ww between walls uu: bisection on k sin(k ww / 2) -
// kap cos(k ww / 2), which rises from -kap at 0 to above 0 where k ww / 2 reaches pi / 2 or
// the energy uu (kap 0), whichever comes first.
static double zarnwell0(double uu, double ww) {
  double h = 0.5 * wellpar.pi, lo = 0.0, hi = fmin(uu, 4.0 / (ww * ww));
  for (int it = 0; it < 200; ++it) {
    double e = 0.5 * (lo + hi);
    if (e == lo || e == hi) break;
    double k = h * std::sqrt(e), kap = h * std::sqrt(uu - e), a = 0.5 * k * ww;
    (k * std::sin(a) - kap * std::cos(a) < 0.0 ? lo : hi) = e;
  }
  return 0.5 * (lo + hi);
}

double zarnlaw(double uu, double ww, double ss, double* e0, double* kap0) {
  double e = NAN, kap = NAN, law = NAN;
  double h = 0.5 * wellpar.pi;
  if (uu > 0 && ww > 0 && h > 0 && std::isfinite(uu) && std::isfinite(ww) && std::isfinite(h)) {
    e = zarnwell0(uu, ww);
    kap = h * std::sqrt(uu - e);
    law = 8.0 * e * (uu - e) / (uu * (2.0 + kap * ww)) * std::exp(-2.0 * kap * ss);
  }
  if (e0) *e0 = e;
  if (kap0) *kap0 = kap;
  return law;
}

void zarnsplitpts(double uu, double ww, double s0, double s1) {
  splitpts_t& p = eigsol.split;
  const wellpar_t& w = wellpar;
  double key[10] = {uu, ww, s0, s1, w.pi, w.tol, w.el[0], w.eu[0], w.el[1], w.eu[1]};
  static_assert(sizeof key == sizeof p.key);
  // NOTE: compared as bytes, so that a NaN in the key matches itself.
  if (p.kvalid && memcmp(key, p.key, sizeof key) == 0) return;
  memcpy(p.key, key, sizeof key);
  p.kvalid = 1;
  p.s0 = s0;
  p.s1 = s1;
  p.law0 = zarnlaw(uu, ww, 0.0, &p.e0, &p.kap0);
  if (!(s1 > s0)) {
    for (int i = 0; i < NSPLIT; ++i) p.ss[i] = p.de[i] = p.du[i] = p.law[i] = NAN;
    return;
  }
  for (int i = 0; i < NSPLIT; ++i) p.ss[i] = s0 + (s1 - s0) * i / (NSPLIT - 1);
  zarnsplit(uu, ww, p.ss, NSPLIT, p.de, p.du);
  // The law's factor in front of the exponential is law0, the law at s = 0.
  for (int i = 0; i < NSPLIT; ++i) p.law[i] = p.law0 * std::exp(-2.0 * p.kap0 * p.ss[i]);
}

void zarnsplitnow(double uu, double ww, double ss) {
  eigsol.split.snow = ss;
  zarnsplit(uu, ww, &ss, 1, &eigsol.split.denow, &eigsol.split.dunow);
}

void zarnsolution(double uu, double ww, double ss, double s0, double s1) {
  zarnsolve(uu, ww, ss);
  zarnsplitpts(uu, ww, s0, s1);
  zarnsplitnow(uu, ww, ss);
  // NOTE: the crossing chart's points are found again at every solve, about 0.7 ms, however
  // little of the shape changed.
  zarnbiascross(uu, ww, ss, wellpar.pi, wellpar.tol, &eigsol.cross);
}
