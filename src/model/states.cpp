// SPDX-License-Identifier: GPL-3.0-or-later
// states.cpp: what is known of each state of the solution besides its level: its norm, its nodes
// and where its density lies.
#include "zarnmodel.h"

#include <algorithm>

void zarnnorm(int ie, double ee, double* at0, double* sq) {
  double uu = eigsol.uu, ww = eigsol.ww, ss = eigsol.ss;
  double kk = std::sqrt(std::max(ee, 0.0)) * wellpar.pi * 0.5;
  double alp = std::sqrt(std::max(uu - ee, 0.0)) * wellpar.pi * 0.5;
  double a = alp * ss, th = std::tanh(a), ch = std::cosh(a), sh = std::sinh(a), aa, bb, bar;
  if (ie == 0) {
    double arg2 = alp * th / kk;
    aa = 1.0 / std::sqrt(arg2 * arg2 + 1.0);
    bb = arg2 * aa;
    *at0 = aa / ch;
    // aa^2 / cosh^2(a) times the integral of cosh^2(alp x) from 0 to ss.
    bar = aa * aa * ss * 0.5 * (1.0 / (ch * ch) + (a == 0.0 ? 1.0 : th / a));
  } else {
    double arg2 = kk * th / alp;
    bb = 1.0 / std::sqrt(arg2 * arg2 + 1.0);
    aa = arg2 * bb;
    *at0 = kk * bb / ch;
    // aa^2 / sinh^2(a) times the integral of sinh^2(alp x) from 0 to ss; for a thin barrier, or
    // none, its series, as the difference loses every digit there (inf - inf at a = 0).
    bar = aa * aa * ss * 0.5 *
          (a < 1e-3 ? 2.0 / 3.0 - a * a * 4.0 / 45.0 : 1.0 / (th * a) - 1.0 / (sh * sh));
  }
  double dd = aa * std::cos(kk * ww) + bb * std::sin(kk * ww), s = std::sin(kk * ww);
  double well =
      ww * 0.5 + (aa * aa - bb * bb) * std::sin(2.0 * kk * ww) / (4.0 * kk) + aa * bb * s * s / kk;
  *sq = 2.0 * (bar + well + dd * dd / (2.0 * alp));
}

int zarnnodes(int ie) {
  const double* psi = ie == 0 ? eigsol.psi1 : eigsol.psi2;
  const double* lpsi = ie == 0 ? eigsol.lpsi1 : eigsol.lpsi2;
  int32_t n = ngrid();
  int nodes = 0, sign = 0;
  // From the left end to the right one: x = -(n - 1) dx .. (n - 1) dx.
  for (int32_t j = 0; j < 2 * n - 1; ++j) {
    double v = j < n - 1 ? lpsi[n - 1 - j] : psi[j - (n - 1)];
    int sg = v > 0 ? 1 : v < 0 ? -1 : 0;
    if (sg && sign && sg != sign) ++nodes;
    if (sg) sign = sg;
  }
  return nodes;
}

void zarnshares(int ie, double out[4]) {
  const double* half[2] = {ie == 0 ? eigsol.lpsi1 : eigsol.lpsi2,
                           ie == 0 ? eigsol.psi1 : eigsol.psi2};
  const double ww = eigsol.ww, ss = eigsol.ss;
  double all = 0;
  for (int k = 0; k < 4; ++k) out[k] = 0;
  for (int side = 0; side < 2; ++side)
    for (int32_t i = 0; i < ngrid(); ++i) {
      const double* psi = half[side];
      double x = plotpar.xsc != 0 ? zarngridx(i) : 0;
      double d = psi[i] * psi[i] * (i == 0 ? 0.5 : 1);
      int k = x < ss ? 2 : x <= ss + ww ? side : 3;
      out[k] += d;
      all += d;
    }
  for (int k = 0; k < 4; ++k) out[k] = all > 0 ? out[k] / all : NAN;
}
