// SPDX-License-Identifier: GPL-3.0-or-later
// levels.h: the double well's levels found on their own, in long double, from the phase
// conditions of the matching, for checking the solver against.
#pragma once
#include <cmath>

namespace {

typedef long double ld;

// Phase condition of state ie at energy e: zero at its eigenvalues, rising with e.
// In the well psi = cos(k (x - ss) - phi); the barrier fixes phi, the decaying wall needs
// tan(k ww - phi) = alp / k at the outer edge: k ww - phi - atan(alp / k) = n pi.
ld phase(int ie, ld e, ld uu, ld ww, ld ss, ld pi) {
  ld k = sqrtl(e) * pi / 2, a = sqrtl(uu - e) * pi / 2, t = tanhl(a * ss);
  ld phi = ie == 0 ? atanl(a * t / k) : atanl(a / (k * t));
  return k * ww - phi - atanl(a / k);
}

// Energy in (0, uu) where the phase of state ie reaches n pi, or uu when it never does.
ld level(int ie, int n, ld uu, ld ww, ld ss, ld pi) {
  ld lo = 0, hi = uu, target = n * 3.14159265358979323846264338L;
  if (phase(ie, uu * (1 - 1e-18L), uu, ww, ss, pi) <= target) return uu;
  for (int it = 0; it < 200; it++) {
    ld mid = (lo + hi) / 2;
    if (phase(ie, mid, uu, ww, ss, pi) < target)
      lo = mid;
    else
      hi = mid;
  }
  return (lo + hi) / 2;
}

} // namespace
