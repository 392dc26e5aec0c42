// SPDX-License-Identifier: GPL-3.0-or-later
// matching.h: the lowest level of each parity of the double well found on its own, in long
// double, by bisection of the matching condition at the outer wall, for checking the solver and
// the readout against.
#pragma once
#include <cmath>

namespace {

// psi' + alp psi at the outer wall of state ie at energy e, for psi = cosh(alp x) (even) or
// sinh(alp x) (odd) in the barrier, divided by cosh(alp ss), carried through the well: zero at
// the levels of the parity, above 0 below the lowest one.
long double wallcond(int ie, long double e, long double uu, long double ww, long double ss,
                     long double pi) {
  long double k = sqrtl(e) * pi / 2, a = sqrtl(uu - e) * pi / 2, t = tanhl(a * ss);
  long double p = ie == 0 ? 1 : t, dp = ie == 0 ? a * t : a; // psi and psi' at the barrier edge
  long double c = cosl(k * ww), s = sinl(k * ww);
  long double psi = p * c + dp / k * s, dpsi = dp * c - k * p * s;
  return dpsi + a * psi;
}

// The lowest level of parity ie below uu, or NaN when there is none. It lies where k ww < pi
// (the barrier's and the wall's phases are each below pi / 2), and there the condition changes
// sign once; the search ends a hair below uu, where the decay constant is not yet 0.
long double lowestlevel(int ie, long double uu, long double ww, long double ss, long double pi) {
  if (!(uu > 0)) return NAN;
  const long double truepi = 3.14159265358979323846264338L;
  long double top = truepi / ww * 2 / pi;
  long double hi = fminl(uu * (1 - 1e-16L), top * top), lo = hi * 1e-30L;
  if (wallcond(ie, hi, uu, ww, ss, pi) > 0) return NAN;
  for (int it = 0; it < 300 && lo < hi; it++) {
    long double mid = (lo + hi) / 2;
    if (mid == lo || mid == hi) break;
    (wallcond(ie, mid, uu, ww, ss, pi) > 0 ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

} // namespace
