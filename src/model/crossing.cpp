// SPDX-License-Identifier: GPL-3.0-or-later
// crossing.cpp: the biased well in the two-level picture, from the lowest levels of its two
// wells on their own, and the points of the chart of its levels against eps, where they avoid
// each other.
#include "zarnbias.h"

#include <cfloat>
#include <cmath>

// The share of the splitting to which the chart's levels are bisected: as the splitting chart's.
static const double CROSSREL = 2.5e-5;

// How far the chart reaches on either side, in delta0 of epseff.
static const double CROSSFAR = 5.0;

double zarnbiaswell(double uu, double ww, double pi, double fl) {
  // Bisection on k sin(k ww / 2) - kap cos(k ww / 2) above the floor, which rises from -kap at
  // the floor to above 0 where k ww / 2 reaches pi / 2 or the energy uu (kap 0).
  double h = 0.5 * pi, d = uu - fl;
  if (!(d > 0 && ww > 0 && h > 0) || !std::isfinite(d * ww * h)) return NAN;
  double top = M_PI / (h * ww), lo = 0.0, hi = std::fmin(d, top * top);
  for (int it = 0; it < 200; ++it) {
    double e = 0.5 * (lo + hi);
    if (e == lo || e == hi) break;
    double k = h * std::sqrt(e), kap = h * std::sqrt(d - e), a = 0.5 * k * ww;
    (k * std::sin(a) - kap * std::cos(a) < 0.0 ? lo : hi) = e;
  }
  return fl + 0.5 * (lo + hi);
}

void zarnbiastwo(double uu, double ww, double pi, double eps, double delta0, biastwo_t* tw) {
  double e0 = zarnbiaswell(uu, ww, pi, 0.0), e1 = zarnbiaswell(uu, ww, pi, eps);
  double d = e1 - e0, sp = std::hypot(delta0, d), m = 0.5 * (e0 + e1);
  *tw = {{e0, e1}, d, sp, {m - 0.5 * sp, m + 0.5 * sp}, delta0 * delta0 / (sp * sp)};
}

double zarnbiasfor(double uu, double ww, double pi, double epseff) {
  double wl = zarnbiaswell(uu, ww, pi, 0.0), lo = -uu, hi = uu;
  if (!std::isfinite(wl) || !std::isfinite(epseff)) return NAN;
  for (int it = 0; it < 200; ++it) {
    double m = 0.5 * (lo + hi);
    if (m == lo || m == hi) break;
    // NOTE: a floor at uu or above makes no well, NaN, which counts as too high.
    (zarnbiaswell(uu, ww, pi, m) - wl < epseff ? lo : hi) = m;
  }
  double e = 0.5 * (lo + hi);
  return std::fabs(e) < uu && std::fabs(zarnbiaswell(uu, ww, pi, e) - wl - epseff) <=
                                  1e-9 * (std::fabs(epseff) + uu)
             ? e
             : NAN;
}

// The splitting at eps = 0 from the levels lv found to tol, bisected again until it is known to
// 1e-4 of itself or as the doubles allow; the tol it took in *tn.
static double zbdelta0(double uu, double ww, double ss, double pi, double tol, biaslev_t* lv,
                       double* tn) {
  double t = tol > 0 ? tol : 0.0;
  for (int it = 0; it < 4; ++it) {
    double d = lv->e[1] - lv->e[0], u = lv->du[0] + lv->du[1];
    if (!(u > 1e-4 * d)) break;
    // NOTE: a splitting not above its uncertainty is bisected to the doubles' spacing.
    double t2 = d > u ? CROSSREL * d : 0.0;
    if (!(t2 < 0.5 * t)) break;
    zarnbiaslevels(uu, ww, ss, 0.0, pi, t2, lv);
    t = t2;
  }
  *tn = t;
  return lv->e[1] - lv->e[0];
}

// The eps on the side sg (+1 or -1) where epseff reaches sg CROSSFAR delta0, or the last one
// below uu that the bisection tries when it reaches no further. epseff rises with eps.
static double zbreach(double uu, double ww, double pi, double delta0, double wl, double sg) {
  double lo = 0.0, hi = uu * (1 - 1.0 / 1024), goal = CROSSFAR * delta0;
  for (int it = 0; it < 200 && hi - lo > 1e-6 * goal; ++it) {
    double m = 0.5 * (lo + hi);
    if (m == lo || m == hi) break;
    (sg * (zarnbiaswell(uu, ww, pi, sg * m) - wl) < goal ? lo : hi) = m;
  }
  return sg * hi;
}

int zarnbiasreach(double uu, double ww, double ss, double pi, double tol, crosspts_t* cp) {
  biaslev_t lv;
  cp->kref = zarnbiaslevels(uu, ww, ss, 0.0, pi, tol, &lv);
  cp->delta0 = cp->wl = cp->eps0 = cp->eps1 = cp->tpts = NAN;
  for (int i = 0; i < NBIASX; ++i)
    cp->eps[i] = cp->e1[i] = cp->e2[i] = cp->wr[i] = cp->two[i] = NAN;
  if (cp->kref) return cp->kref;
  cp->delta0 = zbdelta0(uu, ww, ss, pi, tol, &lv, &cp->tpts);
  cp->wl = zarnbiaswell(uu, ww, pi, 0.0);
  cp->eps0 = zbreach(uu, ww, pi, cp->delta0, cp->wl, -1);
  cp->eps1 = zbreach(uu, ww, pi, cp->delta0, cp->wl, 1);
  return 0;
}

void zarnbiaspoints(double uu, double ww, double ss, double pi, crosspts_t* cp) {
  if (cp->kref) return;
  biaslev_t lv;
  const int half = NBIASX / 2;
  for (int i = 0; i < NBIASX; ++i) {
    double e =
        i < half ? cp->eps0 * ((half - i) / (double)half) : cp->eps1 * ((i - half) / (double)half);
    cp->eps[i] = e;
    if (zarnbiaslevels(uu, ww, ss, e, pi, cp->tpts, &lv) == 0)
      cp->e1[i] = lv.e[0], cp->e2[i] = lv.e[1];
    cp->wr[i] = zarnbiaswell(uu, ww, pi, e);
    cp->two[i] = std::hypot(cp->delta0, cp->wr[i] - cp->wl);
  }
}

int zarnbiascross(double uu, double ww, double ss, double pi, double tol, crosspts_t* cp) {
  if (zarnbiasreach(uu, ww, ss, pi, tol, cp)) return cp->kref;
  zarnbiaspoints(uu, ww, ss, pi, cp);
  return 0;
}
