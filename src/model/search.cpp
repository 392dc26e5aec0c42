// SPDX-License-Identifier: GPL-3.0-or-later
// search.cpp: bisection for the even and the odd eigenvalue of the double well, on the sign of a
// transfer-matrix test at the outer well edge, and the solve of both states.
#include "zarnmodel.h"

#include <cfloat>

eigsol_t eigsol;

// Square root with a negative argument taken as 0; a NaN stays NaN.
static double sqrt0(double v) {
  return v < 0.0 ? 0.0 : std::sqrt(v);
}

// The test value divided by cosh(alp ss), which has its sign, for a barrier so wide that the plain
// one overflows; tst, the plain value, where the scaled one is not finite either (kk or alp 0).
static double zarnscaled(int ie, double kk, double alp, double a, double b, double tst) {
  double t = std::tanh(a), cb = std::cos(b), sb = std::sin(b);
  double m1[2][2] = {{1.0, t / alp}, {t * alp, 1.0}};
  double m2[2][2] = {{cb, sb / kk}, {sb * (-kk), cb}};
  double p0 = m2[0][1] * m1[1][ie] + m2[0][0] * m1[0][ie];
  double p1 = m2[1][1] * m1[1][ie] + m2[1][0] * m1[0][ie];
  double v = alp * p0 + p1;
  return std::isfinite(v) ? v : tst;
}

// Evaluates one trial energy: wave number, decay constant, matrices and the test value. The
// state starts at the centre as psi = 1, psi' = 0 (even; ie 0) or psi = 0, psi' = 1 (odd); m1
// carries (psi, psi') across the barrier, m2 across the well, and m3 = m2 m1 to the outer edge,
// where the wall's decaying solution exp(-alp x) needs psi' = -alp psi: the test value
// alp psi + psi' there is 0 at a level, and changes sign across it.
static double zarntrial(int ie, double uu, double ww, double ss, double etr, double* kk,
                        double* alp) {
  double pi = wellpar.pi;
  *kk = sqrt0(etr) * pi * 0.5;
  *alp = sqrt0(uu - etr) * pi * 0.5;
  trcline("RNEPS uu,etr,kk,alp= %f %f %f %f\n", uu, etr, *kk, *alp);
  double a = *alp * ss, b = *kk * ww;
  double cha = std::cosh(a), sha = std::sinh(a), cb = std::cos(b), sb = std::sin(b);
  double m1[2][2] = {{cha, sha / *alp}, {sha * *alp, cha}};
  double m2[2][2] = {{cb, sb / *kk}, {sb * (-*kk), cb}};
  trcline("RNEPS uu,ww,ss,etr= %f %f %f %f\n", uu, ww, ss, etr);
  trcline("RNEPS m1= %f %f %f %f\n", m1[0][0], m1[0][1], m1[1][0], m1[1][1]);
  trcline("RNEPS m2= %f %f %f %f\n", m2[0][0], m2[0][1], m2[1][0], m2[1][1]);
  double m3[2][2];
  for (int i = 0; i < 2; i++) {
    for (int j = 0; j < 2; j++) {
      m3[i][j] = m2[i][1] * m1[1][j] + m2[i][0] * m1[0][j];
      trcline("RNEPS: i,j,m3[i][j]= %d %d %f\n", i, j, m3[i][j]);
    }
  }
  double tst = *alp * m3[0][ie] + m3[1][ie];
  return std::isfinite(tst) ? tst : zarnscaled(ie, *kk, *alp, a, b, tst);
}

// True when the test value of state ie at e, written to no trace, is positive or not a number,
// as the search counts it.
static bool zarnabove(int ie, double uu, double ww, double ss, double e) {
  int32_t k = kprlv;
  kprlv = 0;
  double kk, alp, tst = zarntrial(ie, uu, ww, ss, e, &kk, &alp);
  kprlv = k;
  return !(tst <= 0.0);
}

// Bisects [elb, eub] for state ie with traced trials to within tol; returns the midpoint it
// converged to and leaves kk and alp of the last trial (of that midpoint when there was none).
// *lmoved and *umoved tell whether a trial moved the lower and the upper bound.
static double zarnbis(int ie, double uu, double ww, double ss, double elb, double eub, double tol,
                      double* kk, double* alp, bool* lmoved, bool* umoved) {
  int ntrial = 0;
  *lmoved = *umoved = false;
  for (;;) {
    double etr = (eub + elb) * 0.5;
    trcline("ZARNEPS start iter:ie,elb,eub,etr,tol= %d %f %f %f %f\n", ie, elb, eub, etr, tol);
    // NOTE: a midpoint equal to a bound ends the search too, so a tol of 0, below 0, NaN or
    // below the spacing of doubles cannot hang; a NaN midpoint fails the first test and ends.
    if (!(etr - elb >= tol) || etr == elb || etr == eub) {
      // NOTE: with no trial evaluated (narrow or reversed bracket, NaN tol) the state gets the
      // wave number and decay constant of its stored energy.
      if (ntrial == 0) {
        *kk = sqrt0(etr) * wellpar.pi * 0.5;
        *alp = sqrt0(uu - etr) * wellpar.pi * 0.5;
      }
      trcline("ZARNEPS ie=%d:converge etr,alp,kk= %f %f %f\n", ie, etr, *alp, *kk);
      return etr;
    }
    double tst = zarntrial(ie, uu, ww, ss, etr, kk, alp);
    ntrial++;
    if (tst <= 0.0) {
      eub = etr;
      *umoved = true;
    } else {
      elb = etr;
      *lmoved = true;
    }
    trcline("RNEPS: tst,elb,eub= %f %f %f\n", tst, elb, eub);
  }
}

// True when the file's interval of state ie held a sign change of the test value: a bound that
// no trial moved is tested on its own (the level lies above a lower bound where the value is
// positive, below an upper bound where it is 0 or less). A reversed interval holds nothing.
static bool zarnheld(int ie, double uu, double ww, double ss, bool lmoved, bool umoved) {
  double el = wellpar.el[ie], eu = wellpar.eu[ie];
  if (!(el < eu)) return false;
  if (!lmoved && !zarnabove(ie, uu, ww, ss, el)) return false;
  if (!umoved && zarnabove(ie, uu, ww, ss, eu)) return false;
  return true;
}

// The phase of state ie at e in (0, uu]: 0 at the lowest level of the parity, n pi at the n-th
// above it, and rising with e. In the well psi = cos(k (x - ss) - phi), the barrier puts phi in
// [0, pi/2] and the wall needs k ww - phi = atan(alp / k) + n pi at the outer edge.
// NOTE: at e = uu (alp 0) the odd phi is its limit atan(1 / (k ss)).
static double zarnphase(int ie, double uu, double ww, double ss, double e) {
  double k = sqrt0(e) * wellpar.pi * 0.5, alp = sqrt0(uu - e) * wellpar.pi * 0.5;
  double t = std::tanh(alp * ss);
  double phi =
      ie == 0 ? std::atan(alp * t / k) : std::atan(alp == 0.0 ? 1.0 / (k * ss) : alp / (k * t));
  return k * ww - phi - std::atan(alp / k);
}

// Brackets the lowest level of state ie below uu between neighbouring points of a grid in the
// wave number, found by bisection on the phase, which rises with e; false when the phase at uu
// is not above 0, so that no level of that parity lies below uu.
// NOTE: the grid's step of pi / 16 in k ww is the one a plain scan would take, so that a level
// is named in the same interval however deep the well; where the phase grows by pi / 2 or more
// across a step the bracket is narrowed further, so that it holds one sign change of the test.
static bool zarnbracket(int ie, double uu, double ww, double ss, double* lo, double* hi) {
  if (!(uu > 0.0) || !std::isfinite(uu)) return false;
  if (!(zarnphase(ie, uu, ww, ss, uu) > 0.0)) return false;
  double kmax = std::sqrt(uu) * wellpar.pi * 0.5;
  double n = std::ceil(kmax * std::fabs(ww) * 16.0 / wellpar.pi);
  n = !(n >= 16.0) ? 16.0 : n > 0x1p40 ? 0x1p40 : n;
  auto grid = [&](double j) {
    double k = kmax * j / n;
    return j >= n ? uu : k * k / (wellpar.pi * wellpar.pi * 0.25);
  };
  double a = 0.0, b = n;
  while (b - a > 1.0) {
    double m = std::floor((a + b) * 0.5);
    (zarnphase(ie, uu, ww, ss, grid(m)) < 0.0 ? a : b) = m;
  }
  *lo = grid(a);
  *hi = grid(b);
  while (!(zarnphase(ie, uu, ww, ss, *hi) < 0.5 * M_PI)) {
    double m = (*lo + *hi) * 0.5;
    if (m == *lo || m == *hi) break;
    (zarnphase(ie, uu, ww, ss, m) < 0.0 ? *lo : *hi) = m;
  }
  return true;
}

// True when e can be the lowest level of parity ie: above 0, below uu, and in the first branch of
// the phase condition. In the well psi = cos(k (x - ss) - phi), the barrier puts phi in [0, pi/2]
// and the wall needs k ww - phi = atan(alp / k) + n pi at the outer edge for the n-th level of
// the parity; an energy within tol of the lowest has that phase nearer 0 than pi/2.
static bool zarnfirst(int ie, double uu, double ww, double ss, double e) {
  if (!(e > 0.0 && e < uu)) return false;
  double k = std::sqrt(e) * wellpar.pi * 0.5, alp = std::sqrt(uu - e) * wellpar.pi * 0.5;
  double t = std::tanh(alp * ss);
  double phi = ie == 0 ? std::atan(alp * t / k) : std::atan(alp / (k * t));
  return k * ww - phi - std::atan(alp / k) < 0.5 * M_PI;
}

// The rounding of the phase at a wave number k: a few units of the doubles' spacing in k ww and
// in the two angles.
static double zarnphaserr(double k, double ww) {
  return 8 * DBL_EPSILON * (k * std::fabs(ww) + M_PI);
}

void zarncount(int ie, double uu, double ww, double ss, double e, double* nlo, double* nhi) {
  *nlo = *nhi = 0.0;
  if (!(e > 0.0) || !(uu > 0.0) || !std::isfinite(uu)) return;
  double x = e < uu ? e : uu, ph = zarnphase(ie, uu, ww, ss, x);
  double d = zarnphaserr(std::sqrt(x) * wellpar.pi * 0.5, ww);
  // The levels below x are those whose n pi lies below the phase at x.
  if (ph - d > 0.0) *nlo = std::ceil((ph - d) / M_PI);
  if (ph + d > 0.0) *nhi = std::ceil((ph + d) / M_PI);
}

double zarnnth(int ie, double uu, double ww, double ss, double n, double a, double b) {
  if (b > uu) b = uu;
  for (;;) {
    double m = (a + b) * 0.5;
    if (!(m > a && m < b)) return m;
    (zarnphase(ie, uu, ww, ss, m) < n * M_PI ? a : b) = m;
  }
}

// True when the phase of state ie at uu lies within its rounding of 0: a level of that parity
// may lie at uu or a hair below it, whichever the doubles say.
static bool zarnedge(int ie, double uu, double ww, double ss) {
  if (!(uu > 0.0) || !std::isfinite(uu)) return false;
  double k = std::sqrt(uu) * wellpar.pi * 0.5;
  return std::fabs(zarnphase(ie, uu, ww, ss, uu)) <= zarnphaserr(k, ww);
}

double zarnlevel(int ie, double uu, double ww, double ss, double* kk, double* alp) {
  bool lmoved, umoved;
  double el = wellpar.el[ie], eu = wellpar.eu[ie];
  double e = zarnbis(ie, uu, ww, ss, el, eu, wellpar.tol, kk, alp, &lmoved, &umoved);
  eigsol.find.kedge[ie] = zarnedge(ie, uu, ww, ss);
  eigsol.find.kfound[ie] = 0;
  eigsol.find.elw[ie] = el;
  eigsol.find.euw[ie] = eu;
  eigsol.find.efile[ie] = NAN;
  bool held = zarnheld(ie, uu, ww, ss, lmoved, umoved);
  if (held && zarnfirst(ie, uu, ww, ss, e)) return e;
  double lo, hi;
  if (!zarnbracket(ie, uu, ww, ss, &lo, &hi)) {
    eigsol.find.kfound[ie] = 2;
    return e;
  }
  if (held) {
    trcline("ZARNEPS ie=%d:%f from %f %f is not the lowest level below uu, first sign change below "
            "uu in %f %f\n",
            ie, e, el, eu, lo, hi);
    eigsol.find.efile[ie] = e;
  } else {
    trcline("ZARNEPS ie=%d:no level in %f %f, first sign change below uu in %f %f\n", ie, el, eu,
            lo, hi);
  }
  eigsol.find.kfound[ie] = 1;
  eigsol.find.elw[ie] = lo;
  eigsol.find.euw[ie] = hi;
  return zarnbis(ie, uu, ww, ss, lo, hi, wellpar.tol, kk, alp, &lmoved, &umoved);
}

double zarnbisect(int ie, double uu, double ww, double ss, double lo, double hi, double tol) {
  bool lmoved, umoved;
  double kk, alp;
  return zarnbis(ie, uu, ww, ss, lo, hi, tol, &kk, &alp, &lmoved, &umoved);
}

void zarnsrch(int ie, double uu, double ww, double ss, double* kk, double* alp) {
  (ie == 0 ? eigsol.E1 : eigsol.E2) = zarnlevel(ie, uu, ww, ss, kk, alp);
}

void zarnsolve(double uu, double ww, double ss) {
  eigsol.uu = uu;
  eigsol.ww = ww;
  eigsol.ss = ss;
  for (int ie = 0; ie < 2; ie++) {
    double kk = 0.0, alp = 0.0;
    zarnsrch(ie, uu, ww, ss, &kk, &alp);
    zarnwvfn(ie, kk, alp, ww, ss);
  }
}
