// SPDX-License-Identifier: GPL-3.0-or-later
// wavefn.cpp: samples of the even or the odd state on the half axis, scaled to amplitude 1 in the
// well.
#include "zarnmodel.h"

// Barrier sample of a barrier so wide that cosh(alp ss) overflows: cosh(alp xx) / cosh(alp ss)
// (sinh for the odd state) is then exp(alp (xx - ss)).
// NOTE: the parts left out, exp(-2 alp xx) against 1 and exp(-2 alp ss), change the sample only
// where it is below exp(-700), far below what any picture or export shows.
static double zarnfar(double aa, double alp, double xx, double ss) {
  return aa * std::exp(alp * (xx - ss));
}

// In the well the state is aa cos(k (x - ss)) + bb sin(k (x - ss)) with aa^2 + bb^2 = 1,
// amplitude 1. At its inner edge x = ss it meets the barrier's cosh (even) or sinh (odd) of
// alp x, scaled to aa there, in value and slope: bb / aa = alp tanh(alp ss) / k (even) or
// aa / bb = k tanh(alp ss) / alp (odd), which arg2 holds. dd is its value at the outer edge,
// where the wall's exp(-alp (x - ss - ww)) takes over.
void zarnwvfn(int ie, double kk, double alp, double ww, double ss) {
  trcline("RNEPS start wvfn:ie,kk,alp= %d %f %f\n", ie, kk, alp);
  double arg1 = std::tanh(alp * ss), arg2, aa, bb;
  if (ie == 0) {
    arg2 = alp * arg1 / kk;
    aa = 1.0 / std::sqrt(arg2 * arg2 + 1.0);
    bb = arg2 * aa;
  } else {
    arg2 = kk * arg1 / alp;
    bb = 1.0 / std::sqrt(arg2 * arg2 + 1.0);
    aa = arg2 * bb;
  }
  double dd = aa * std::cos(kk * ww) + bb * std::sin(kk * ww);
  trcline("RNEPS arg1,arg2,aa,bb,dd= %f %f %f %f %f\n", arg1, arg2, aa, bb, dd);
  double* psi = ie == 0 ? eigsol.psi1 : eigsol.psi2;
  double chs = std::cosh(alp * ss), shs = std::sinh(alp * ss);
  int32_t n = ngrid();
  for (int32_t i = 0; i < n; i++) {
    double xx = zarngridx(i);
    double v;
    if (xx <= ss) {
      // NOTE: with ss = 0 the odd barrier formula is 0/0 at x = 0, where the odd state is 0.
      if (std::isinf(chs) && std::isfinite(alp * ss)) {
        v = zarnfar(aa, alp, xx, ss);
      } else if (ie == 0) {
        v = aa * std::cosh(alp * xx) / chs;
      } else if (ss == 0.0 && xx == 0.0) {
        v = 0.0;
      } else {
        v = aa * std::sinh(alp * xx) / shs;
      }
    } else if (xx <= ss + ww) {
      v = aa * std::cos(kk * (xx - ss)) + bb * std::sin(kk * (xx - ss));
    } else {
      v = dd * std::exp(-alp * ((xx - ss) - ww));
    }
    psi[i] = v;
    trcline(ie == 0 ? "ZARNEPS ie,i,xx,psi1= %d %d %f %f\n" : "ZARNEPS ie,i,xx,psi2= %d %d %f %f\n",
            ie, i, xx, v);
  }
}
