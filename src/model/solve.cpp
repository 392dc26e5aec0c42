// SPDX-License-Identifier: GPL-3.0-or-later
// solve.cpp: the solve of a shape with its bias: the symmetric well's even and odd states or the
// biased well's two lowest, their samples on both halves and the start of a run; the crossing
// chart's points; and the whole solution.
#include "zarnmodel.h"

#include <cstring>

// The biased well: its two lowest levels to the file's tol, their states sampled on both halves
// and the start of a run, weighed so that the two weights' squares add up to 2 as at eps = 0.
static void zarnsolvebias(double uu, double ww, double ss, double eps) {
  eigsol_t& e = eigsol;
  eigbias_t& b = e.bias;
  double pi = wellpar.pi;
  trcline("ZARNEPS bias eps= %f\n", eps);
  zarnbiaslevels(uu, ww, ss, eps, pi, wellpar.tol, &b.lev);
  for (int ie = 0; ie < 2; ++ie) {
    bool made = !b.lev.kref && zarnbiasstate(uu, ww, ss, eps, pi, b.lev.e[ie], &b.st[ie]) == 0;
    e.find.kfound[ie] = made ? 0 : 2;
    e.find.kedge[ie] = ie == 1 ? b.lev.kedge : 0;
    e.find.elw[ie] = b.lev.e[ie] - b.lev.du[ie];
    e.find.euw[ie] = b.lev.e[ie] + b.lev.du[ie];
    e.find.efile[ie] = NAN;
  }
  e.E1 = b.lev.e[0];
  e.E2 = b.lev.e[1];
  if (e.find.kfound[0] == 2 || e.find.kfound[1] == 2) {
    trcline("ZARNEPS bias: no two levels below uu, kref= %d\n", b.lev.kref);
    return;
  }
  trcline("ZARNEPS bias E1,E2= %f %f\n", e.E1, e.E2);
  for (int ie = 0; ie < 2; ++ie)
    zarnbiaswvfn(&b.st[ie], zarngridx(1), ngrid(), ie ? e.lpsi2 : e.lpsi1, ie ? e.psi2 : e.psi1);
  zarnbiasstart(b.st, &b.start);
  double f = std::sqrt(2.0) / std::hypot(b.start.g[0], b.start.g[1]);
  e.g[0] = f * b.start.g[0];
  e.g[1] = f * b.start.g[1];
  e.lmid = zarnleftc(0);
}

void zarnsolve(double uu, double ww, double ss, double eps) {
  eigsol.uu = uu;
  eigsol.ww = ww;
  eigsol.ss = ss;
  eigsol.eps = eps;
  eigsol.bias = {};
  eigsol.g[0] = eigsol.g[1] = 1;
  eigsol.lmid = 0.5;
  if (eps != 0) {
    zarnsolvebias(uu, ww, ss, eps);
    return;
  }
  for (int ie = 0; ie < 2; ie++) {
    double kk = 0.0, alp = 0.0;
    zarnsrch(ie, uu, ww, ss, &kk, &alp);
    zarnwvfn(ie, kk, alp, ww, ss);
  }
}

void zarncrosspts(double uu, double ww, double ss, bool points) {
  double key[5] = {uu, ww, ss, wellpar.pi, wellpar.tol};
  static_assert(sizeof key == sizeof eigsol.crosskey);
  // NOTE: compared as bytes, so that a NaN in the key matches itself.
  if (!eigsol.kcross || memcmp(key, eigsol.crosskey, sizeof key) != 0) {
    memcpy(eigsol.crosskey, key, sizeof key);
    eigsol.kcross = 1;
    zarnbiasreach(uu, ww, ss, wellpar.pi, wellpar.tol, &eigsol.cross);
  }
  if (points && eigsol.kcross == 1) {
    eigsol.kcross = 2;
    zarnbiaspoints(uu, ww, ss, wellpar.pi, &eigsol.cross);
  }
}

void zarnsolution(double uu, double ww, double ss, double eps, double s0, double s1) {
  zarnsolve(uu, ww, ss, eps);
  zarnsplitpts(uu, ww, s0, s1);
  zarnsplitnow(uu, ww, ss);
  // NOTE: a symmetric well leaves the crossing chart's reach until the keys, the page or the
  // chart ask for it: its delta0 bisected further costs as much again as the solve.
  if (eps != 0) zarncrosspts(uu, ww, ss, false);
  if (eps != 0 && eigsol.find.kfound[0] != 2 && eigsol.find.kfound[1] != 2)
    zarnbiastwo(uu, ww, wellpar.pi, eps, eigsol.cross.delta0, &eigsol.bias.two);
}
