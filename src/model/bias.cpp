// SPDX-License-Identifier: GPL-3.0-or-later
// bias.cpp: the two lowest levels of the biased well, by bisection on the phase of its matching
// condition, and their states on the whole axis.
//
// The matching: in a region where q = h^2 (E - V) the solution goes as cos, sin (q > 0) or
// cosh, sinh (q < 0) of sqrt|q| x, and psi and psi' go on across each edge. From each wall,
// where psi decays outward (psi' = kap0 psi along the inward direction), the solution is carried
// through its well and half the barrier to the centre; E is a level where the two meet there
// with the same psi' / psi. The angle th = atan2(s psi, psi'), s the region's sqrt|q|, is
// carried along on its branch: it grows by s L across an oscillating region, stays between two
// of the directions psi' = -s psi (which it cannot cross) across an evanescent one, and passes a
// multiple of pi at each zero of psi, always upward. The two angles' sum, less pi, is then n pi
// at the n-th level above the lowest (Sturm).
#include "zarnbias.h"

#include <cfloat>
#include <cmath>

namespace {

// The shape with h = pi / 2.
struct shape {
  double uu, ww, ss, eps, h;
};

// The angle th = m pi + r of the solution, r in [-pi/2, pi/2]: m and r apart, so that an r a
// hair from a zero of psi keeps its side.
struct angle {
  double m, r;
};

} // namespace

// The scale of a region with q = h^2 (E - V): sqrt|q|, and 1e-100 where q is 0.
// NOTE: a region with q = 0 is carried as the limit of a tiny scale, which is its straight line
// psi + psi' L; 1e-100 keeps every product of the angles' arithmetic far from underflow.
static double zbscale(double q) {
  return std::fmax(std::sqrt(std::fabs(q)), 1e-100);
}

// The angle a of scale s in the scale s2, on the same branch: the same zeros of psi at the
// same multiples of pi.
static angle zbrescale(angle a, double s, double s2) {
  return {a.m, std::atan2(s2 * std::sin(a.r), s * std::cos(a.r))};
}

// The angle a carried across a region of length len where q = h^2 (E - V), in its own scale.
// In an evanescent region it stays in its window [j pi - pi / 4, j pi + 3 pi / 4), which
// psi' = -s psi bounds; psi is divided by cosh(s len) there, so that no width overflows.
static angle zbcross(angle a, double q, double len) {
  double s = zbscale(q);
  if (q > 0) {
    double ph = a.r + s * len, n = std::floor(ph / M_PI + 0.5);
    return {a.m + n, ph - n * M_PI};
  }
  // The window's j and the angle in it, then the direction at the end with psi' >= 0.
  double j = a.r < -M_PI / 4 ? a.m - 1 : a.m, r = a.r < -M_PI / 4 ? a.r + M_PI : a.r;
  double t = std::tanh(s * len), u = std::sin(r) + t * std::cos(r),
         v = t * std::sin(r) + std::cos(r);
  double b = v < 0 ? std::atan2(-u, -v) : std::atan2(u, v);
  if (b < -M_PI / 4) b += M_PI;
  return b > M_PI / 2 ? angle{j + 1, b - M_PI} : angle{j, b};
}

// The angle at the barrier's centre, in the scale sref, of the solution that decays into a wall,
// carried inward (x growing from the left wall, falling from the right one) through a well
// where q = h^2 (E - V) and half the barrier.
static angle zbhalf(const shape& w, double e, double q, double sref) {
  double q0 = w.h * w.h * (e - w.uu), s0 = zbscale(q0), s = zbscale(q);
  angle a = zbcross(zbrescale({0, M_PI / 4}, s0, s), q, w.ww);
  a = zbcross(zbrescale(a, s, s0), q0, w.ss);
  return zbrescale(a, s0, sref);
}

// The phase of the matching at e (at most uu): n pi at the n-th level above the lowest, and
// below n pi just where fewer than n + 1 levels lie below e. A level joins the two solutions at
// the centre: their angles, one taken along -x, then add up to a multiple of pi, and each rises
// with e (in a fixed scale; the common scale sref keeps the sum's side of every n pi).
// NOTE: met at the centre, each solution crosses half the barrier, where the splitting of a
// thick one stays in the digits of tanh(kap ss); across the whole barrier it would be lost as
// soon as exp(-4 kap ss) fell below the doubles' spacing.
static double zbphase(const shape& w, double e) {
  double h2 = w.h * w.h, sref = w.h * std::sqrt(w.uu);
  angle l = zbhalf(w, e, h2 * e, sref), r = zbhalf(w, e, h2 * (e - w.eps), sref);
  return (l.m + r.m - 1) * M_PI + (l.r + r.r);
}

// The rounding of the phase: a few units of the doubles' spacing in the angles it adds up.
static double zbphaserr(double th) {
  return 8 * DBL_EPSILON * (std::fabs(th) + 4 * M_PI);
}

// Bisects [*lo, *hi] for the energy where the phase reaches n pi, to within tol, and narrows
// [*lo2, *hi2] for n + 1 with the trials made on the way; with sep, on until a trial has parted
// the two, where the doubles allow, so that the levels come out in order.
static void zbbisect(const shape& w, double n, double tol, bool sep, double* lo, double* hi,
                     double* lo2, double* hi2) {
  for (;;) {
    double m = 0.5 * (*lo + *hi);
    // NOTE: a midpoint equal to a bound ends the search, so a tol of 0 cannot hang.
    if (!(m - *lo >= tol || (sep && *lo2 < *hi)) || m == *lo || m == *hi) return;
    double th = zbphase(w, m);
    (th < n * M_PI ? *lo : *hi) = m;
    if (th < (n + 1) * M_PI)
      *lo2 = std::fmax(*lo2, m);
    else
      *hi2 = std::fmin(*hi2, m);
  }
}

int zarnbiaslevels(double uu, double ww, double ss, double eps, double pi, double tol,
                   biaslev_t* lv) {
  *lv = {{NAN, NAN}, {NAN, NAN}, 0, 0};
  bool fin = std::isfinite(uu) && std::isfinite(ww) && std::isfinite(ss) && std::isfinite(pi);
  if (!fin || !(uu > 0 && ww > 0 && ss >= 0 && pi > 0)) return lv->kref = 3;
  if (!(std::fabs(eps) < uu)) return lv->kref = 1;
  shape w = {uu, ww, ss, eps, 0.5 * pi};
  double top = zbphase(w, uu);
  if (!(top > M_PI)) {
    lv->kedge = top > M_PI - zbphaserr(top);
    return lv->kref = 2;
  }
  double t = tol > 0 ? tol : 0.0, e0 = std::fmin(0.0, eps);
  double lo[3] = {e0, e0, e0}, hi[3] = {uu, uu, uu};
  zbbisect(w, 0, t, true, &lo[0], &hi[0], &lo[1], &hi[1]);
  zbbisect(w, 1, t, false, &lo[1], &hi[1], &lo[2], &hi[2]);
  for (int i = 0; i < 2; ++i) {
    lv->e[i] = 0.5 * (lo[i] + hi[i]);
    // Within half the bracket, and the doubles' rounding of the energies the phase is made of.
    lv->du[i] = 0.5 * (hi[i] - lo[i]) + 16 * DBL_EPSILON * (std::fabs(lv->e[i]) + uu);
  }
  return 0;
}

// The solutions c (psi 1, psi' 0) and s (psi 0, psi' 1) of psi'' = -q psi at t, and their
// derivatives.
static void zbfund(double q, double t, double* c, double* s, double* dc, double* ds) {
  double k = std::sqrt(std::fabs(q));
  if (q > 0) {
    *c = *ds = std::cos(k * t);
    *s = std::sin(k * t) / k;
    *dc = -k * std::sin(k * t);
  } else if (q < 0) {
    *c = *ds = std::cosh(k * t);
    *s = std::sinh(k * t) / k;
    *dc = k * std::sinh(k * t);
  } else {
    *c = *ds = 1.0;
    *s = t;
    *dc = 0.0;
  }
}

// The solution that decays into the wall, 1 at the well's outer edge, at the distance t into a
// well where q = h^2 (E - V): its value and its slope along t.
static void zbshot(double q, double kap0, double t, double* p, double* pt) {
  double c, s, dc, ds;
  zbfund(q, t, &c, &s, &dc, &ds);
  *p = c + kap0 * s;
  *pt = dc + kap0 * ds;
}

// The amplitude of that solution's sinusoid in a well where q = h^2 (E - V); 0 where the well
// is evanescent.
static double zbamp(double q, double kap0) {
  return q > 0 ? std::sqrt(1.0 + kap0 * kap0 / q) : 0.0;
}

int zarnbiasstate(double uu, double ww, double ss, double eps, double pi, double e,
                  biasstate_t* st) {
  double h = 0.5 * pi, h2 = h * h;
  if (!(e > std::fmin(0.0, eps) && e < uu)) return -1;
  double kap0 = h * std::sqrt(uu - e), ql = h2 * e, qr = h2 * (e - eps), pl, tl, pr, tr;
  zbshot(ql, kap0, ww, &pl, &tl);
  zbshot(qr, kap0, ww, &pr, &tr);
  // In the barrier psi = A exp(-kap0 (x + ss)) + B exp(-kap0 (ss - x)). Each shot, scaled by
  // sl or sr, meets it at its edge in a part that decays into the barrier (dec) and one that
  // grows (grow): A = sl decl, B E = sl growl, B = sr decr, A E = sr growr, with E =
  // exp(-2 kap0 ss); a level makes the two equations on sl, sr singular. Their null vector is
  // taken from the larger row, where a thick barrier leaves the digits.
  double big = std::fmax(kap0, 1e-100), ee = std::exp(-2 * kap0 * ss);
  double decl = 0.5 * (pl - tl / big), growl = 0.5 * (pl + tl / big);
  double decr = 0.5 * (pr - tr / big), growr = 0.5 * (pr + tr / big);
  double sl = ee * decr, sr = growl;
  if (std::hypot(growl, ee * decr) < std::hypot(ee * decl, growr)) sl = growr, sr = ee * decl;
  double amp = std::fmax(std::fabs(sl) * zbamp(ql, kap0), std::fabs(sr) * zbamp(qr, kap0));
  if (!(amp > 0) || !std::isfinite(amp)) return -1;
  // NOTE: sr is 0 only for a state that has nothing on the right; its sign is then taken on the
  // left.
  if (sr < 0 || (sr == 0 && sl < 0)) amp = -amp;
  sl /= amp, sr /= amp;
  *st = {};
  st->uu = uu, st->ww = ww, st->ss = ss, st->eps = eps, st->h = h, st->e = e, st->kap0 = kap0;
  st->sl = sl, st->sr = sr, st->ba = sl * decl, st->bb = sr * decr;
  // The right shot's slope runs along -x.
  st->pl = sl * pl, st->dl = sl * tl, st->pr = sr * pr, st->dr = -sr * tr;
  return 0;
}

// The state at x.
static double zbpsi(const biasstate_t* st, double x) {
  double xe = st->ss + st->ww, h2 = st->h * st->h, p, pt;
  if (x <= -xe) return st->sl * std::exp(st->kap0 * (x + xe));
  if (x < -st->ss) {
    zbshot(h2 * st->e, st->kap0, x + xe, &p, &pt);
    return st->sl * p;
  }
  if (x <= st->ss)
    return st->ba * std::exp(-st->kap0 * (x + st->ss)) +
           st->bb * std::exp(-st->kap0 * (st->ss - x));
  if (x < xe) {
    zbshot(h2 * (st->e - st->eps), st->kap0, xe - x, &p, &pt);
    return st->sr * p;
  }
  return st->sr * std::exp(-st->kap0 * (x - xe));
}

void zarnbiaswvfn(const biasstate_t* st, double dx, int32_t n, double* left, double* right) {
  for (int32_t i = 0; i < n; ++i) {
    right[i] = zbpsi(st, i * dx);
    left[i] = i == 0 ? right[0] : zbpsi(st, -i * dx);
  }
}
