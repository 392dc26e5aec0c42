// SPDX-License-Identifier: GPL-3.0-or-later
// biasref.h: the biased well's levels and states found on their own, in long double: the
// solution that decays into the left wall is carried by transfer matrices through each region
// to the right wall, and the levels below an energy are counted by its zeros (Sturm), which a
// bisection on the count turns into the levels.
#pragma once
#include <cmath>
#include <vector>

namespace {

typedef long double ld;

const ld PI = 3.14159265358979323846264338L;

// One region of constant potential v and length len.
struct region {
  ld v, len;
};

// Carries psi and psi' across a region of potential v and length len at energy e, h = pi / 2.
inline void carry(ld h, ld e, ld v, ld len, ld* p, ld* d) {
  ld q = h * h * (e - v), k = sqrtl(fabsl(q)), c, s, dc, ds;
  if (q > 0) {
    c = ds = cosl(k * len), s = sinl(k * len) / k, dc = -k * sinl(k * len);
  } else if (q < 0) {
    c = ds = coshl(k * len), s = sinhl(k * len) / k, dc = k * sinhl(k * len);
  } else {
    c = ds = 1, s = len, dc = 0;
  }
  ld p2 = c * *p + s * *d, d2 = dc * *p + ds * *d;
  *p = p2, *d = d2;
}

// The regions inside the walls (at uu) of the biased well, from the left.
inline std::vector<region> biasregions(ld uu, ld ww, ld ss, ld eps) {
  return {{0, ww}, {uu, 2 * ss}, {eps, ww}};
}

// How many levels lie below e < uu (Sturm): the zeros of the solution that decays into the
// left wall, counted as sign changes on a grid finer than the least distance between two of
// them, and one more where its tail in the right wall crosses 0.
inline int nbelow(const std::vector<region>& rs, ld uu, ld pi, ld e) {
  ld h = pi / 2, kap = h * sqrtl(uu - e), p = 1, d = kap, qmax = 0;
  for (const region& r : rs) qmax = fmaxl(qmax, h * h * (e - r.v));
  int n = 0;
  for (const region& r : rs) {
    int m = qmax > 0 ? (int)ceill(r.len * sqrtl(qmax) * 8 / PI) + 1 : 1;
    for (int i = 0; i < m; ++i) {
      ld p0 = p;
      carry(h, e, r.v, r.len / m, &p, &d);
      n += (p0 > 0 && p <= 0) || (p0 < 0 && p >= 0);
    }
  }
  return n + (p * d < 0 && fabsl(d) > kap * fabsl(p));
}

// The n lowest levels below uu of the well made of the regions rs, bisected on the count of
// levels below; fewer when fewer lie below uu.
inline std::vector<ld> reflevels(const std::vector<region>& rs, ld uu, ld pi, int n) {
  ld bot = 0;
  for (const region& r : rs) bot = fminl(bot, r.v);
  std::vector<ld> out;
  ld top = uu - (uu - bot) * 1e-18L;
  for (int j = 1; j <= n && nbelow(rs, uu, pi, top) >= j; ++j) {
    ld lo = bot, hi = top;
    for (int it = 0; it < 200; ++it) {
      ld m = (lo + hi) / 2;
      if (m == lo || m == hi) break;
      (nbelow(rs, uu, pi, m) >= j ? hi : lo) = m;
    }
    out.push_back((lo + hi) / 2);
  }
  return out;
}

// The two lowest levels of the biased well.
inline std::vector<ld> biaslevels(ld uu, ld ww, ld ss, ld eps, ld pi) {
  return reflevels(biasregions(uu, ww, ss, eps), uu, pi, 2);
}

// The lowest level of one well of width ww on the floor fl between walls uu.
inline ld wellref(ld uu, ld ww, ld pi, ld fl) {
  std::vector<ld> e = reflevels({{fl, ww}}, uu, pi, 1);
  return e.empty() ? NAN : e[0];
}

// The solution of the biased well at e that decays into the left wall, at x, scaled as it comes
// (1 at the left wall).
inline ld refpsi(ld uu, ld ww, ld ss, ld eps, ld pi, ld e, ld x) {
  ld h = pi / 2, kap = h * sqrtl(uu - e), xe = ss + ww, p = 1, d = kap, at = -xe;
  if (x <= -xe) return expl(kap * (x + xe));
  for (const region& r : biasregions(uu, ww, ss, eps)) {
    if (x <= at + r.len) {
      carry(h, e, r.v, x - at, &p, &d);
      return p;
    }
    carry(h, e, r.v, r.len, &p, &d);
    at += r.len;
  }
  return p * expl(-kap * (x - xe));
}

} // namespace
