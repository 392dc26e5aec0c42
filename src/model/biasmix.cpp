// SPDX-License-Identifier: GPL-3.0-or-later
// biasmix.cpp: the start of a run in the biased well, the combination of its two states with
// the largest share right of the centre, and the largest share the motion then carries across,
// from the states' exact integrals.
#include "zarnbias.h"

#include <cmath>
#include <complex>

typedef std::complex<double> cplx;

namespace {

// One stretch of a state, psi = a exp(-lam t) + b exp(-lam (len - t)) for 0 <= t <= len, with
// Re lam >= 0, so that neither term grows past its end.
struct piece {
  cplx lam, a, b;
  double len;
};

} // namespace

// The integral of exp(-x u - y (1 - u)) over 0 <= u <= 1, for Re x, Re y >= 0: the divided
// difference of exp(-z) at x and y, by its series where they lie close.
static cplx zbdiv(cplx x, cplx y) {
  cplx d = 0.5 * (x - y);
  if (std::abs(d) < 1e-3)
    return std::exp(-0.5 * (x + y)) * (1.0 + d * d / 6.0 + d * d * d * d / 120.0);
  return (std::exp(-y) - std::exp(-x)) / (x - y);
}

// The integral of the product of two stretches over the same place.
static double zbprod(const piece& p, const piece& q) {
  double l = p.len;
  cplx z = (p.lam + q.lam) * l;
  cplx v = (p.a * q.a + p.b * q.b) * zbdiv(z, 0.0) +
           (p.a * q.b + p.b * q.a) * zbdiv(p.lam * l, q.lam * l);
  return l * v.real();
}

// The stretch of a well of length len where q = h^2 (E - V), from psi and psi' at its two ends.
// NOTE: where the well's scale is tiny against 1 / len (a level at its floor) the scale is taken
// as 1e-5 / len: the stretch is then off by 1e-10 of itself, where the two terms' cancellation
// would cost more.
static piece zbwell(double q, double len, double v0, double d0, double v1, double d1) {
  double s = std::fmax(std::sqrt(std::fabs(q)), 1e-5 / len);
  cplx lam = q > 0 ? cplx(0.0, s) : cplx(s, 0.0);
  return {lam, 0.5 * (v0 - d0 / lam), 0.5 * (v1 + d1 / lam), len};
}

// The stretches of a state: the left well, the barrier's two halves and the right well.
static void zbpieces(const biasstate_t& s, piece* p) {
  double h2 = s.h * s.h, eb = std::exp(-s.kap0 * s.ss);
  p[0] = zbwell(h2 * s.e, s.ww, s.sl, s.sl * s.kap0, s.pl, s.dl);
  p[1] = {s.kap0, s.ba, s.bb * eb, s.ss};
  p[2] = {s.kap0, s.ba * eb, s.bb, s.ss};
  p[3] = zbwell(h2 * (s.e - s.eps), s.ww, s.pr, s.dr, s.sr, -s.sr * s.kap0);
}

// The integral of psi1 psi2 over the whole axis; its part right of the centre in *right.
static double zboverlap(const biasstate_t& s1, const biasstate_t& s2, double* right) {
  piece p[4], q[4];
  zbpieces(s1, p);
  zbpieces(s2, q);
  double kap = s1.kap0 + s2.kap0, v[4];
  for (int i = 0; i < 4; ++i) v[i] = zbprod(p[i], q[i]);
  *right = v[2] + v[3] + s1.sr * s2.sr / kap;
  return s1.sl * s2.sl / kap + v[0] + v[1] + *right;
}

void zarnbiasstart(const biasstate_t st[2], biasstart_t* sp) {
  double r[3], n[2];
  n[0] = zboverlap(st[0], st[0], &r[0]);
  n[1] = zboverlap(st[1], st[1], &r[1]);
  zboverlap(st[0], st[1], &r[2]);
  // The share right of the centre over the normalised states: its largest eigenvalue is the
  // start's share, its eigenvector the start.
  double p11 = r[0] / n[0], p22 = r[1] / n[1], p12 = r[2] / std::sqrt(n[0] * n[1]);
  double top = 0.5 * (p11 + p22) + std::hypot(0.5 * (p11 - p22), p12);
  double c1 = p12, c2 = top - p11;
  if (std::hypot(top - p22, p12) > std::hypot(c1, c2)) c1 = top - p22, c2 = p12;
  double cn = std::hypot(c1, c2);
  if (!(cn > 0)) c1 = 1, c2 = 0, cn = 1;
  if (c1 < 0 || (c1 == 0 && c2 < 0)) cn = -cn;
  c1 /= cn, c2 /= cn;
  // The share right of the centre swings between top, where c1 c2 p12 >= 0 puts the start, and
  // top - 4 c1 c2 p12 half a period later.
  *sp = {{c1 / std::sqrt(n[0]), c2 / std::sqrt(n[1])},
         {n[0], n[1]},
         top,
         1 - top + 4 * std::fabs(c1 * c2 * p12)};
}
