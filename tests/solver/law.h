// SPDX-License-Identifier: GPL-3.0-or-later
// law.h: the splitting's law for a thick barrier, found on its own in long double from the
// ground level of one finite well, for checking the solver's law and the chart against.
#pragma once
#include "levels.h"

namespace {

// Ground level of one well of width ww between walls uu, in long double: k tan(k ww / 2) = kap.
ld well0(ld uu, ld ww, ld pi) {
  ld lo = 0, hi = fminl(uu, 4 / (ww * ww));
  for (int it = 0; it < 300; it++) {
    ld e = (lo + hi) / 2, k = pi / 2 * sqrtl(e), kap = pi / 2 * sqrtl(uu - e);
    (k * tanl(k * ww / 2) < kap ? lo : hi) = e;
  }
  return (lo + hi) / 2;
}

// Decay constant under the walls of that level, and the law at ss,
// 8 e0 (uu - e0) / (uu (2 + kap0 ww)) exp(-2 kap0 ss).
ld kap0(ld uu, ld ww, ld pi) {
  return pi / 2 * sqrtl(uu - well0(uu, ww, pi));
}
ld lawld(ld uu, ld ww, ld ss, ld pi) {
  ld e0 = well0(uu, ww, pi), k = kap0(uu, ww, pi);
  return 8 * e0 * (uu - e0) / (uu * (2 + k * ww)) * expl(-2 * k * ss);
}

} // namespace
