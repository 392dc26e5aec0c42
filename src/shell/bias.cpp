// SPDX-License-Identifier: GPL-3.0-or-later
// bias.cpp: the lesson's bias eps, which raises the right-hand well's floor: its step, its keys,
// and its refusal.
#include "zarnunits.h"
#include "zarnmap.h"

#include <cmath>
#include <cstdio>

double epsbias;

// The step of the keys: the largest of 1, 2 or 5 times a power of ten not above a tenth of the
// splitting at eps = 0, delta0. The transfer and the crossing change on the scale of delta0
// whatever the picture's scales, so ten steps (one with Shift) take the wells' own levels about
// delta0 apart, where about half the particle crosses, and the chart's +/- 5 delta0 are fifty
// steps; a pixel's worth of energy would cross the whole region in one step where the doublet
// lies on one pixel row (the ammonia and gaas presets). A round step keeps eps on round values.
double zarnbiasstep(void) {
  zarncrosspts(eigsol.uu, eigsol.ww, eigsol.ss, false);
  double d = 0.1 * eigsol.cross.delta0;
  if (!(d > 0) || !std::isfinite(d)) return NAN;
  double p = std::pow(10.0, std::floor(std::log10(d))), m = d / p;
  return p * (m >= 5 ? 5 : m >= 2 ? 2 : 1);
}

void zarnbiassay(char* s, size_t len, double eps, double uu, int kref) {
  char a[64], b[64];
  zarnshoweps(a, sizeof a, eps);
  zarnshoweps(b, sizeof b, uu);
  if (kref == 1)
    snprintf(s, len, "eps = %s is refused: |eps| must stay below U = %s", a, b);
  else if (kref == 2)
    snprintf(s, len, "eps = %s is refused: it leaves fewer than two levels below U", a);
  else
    snprintf(s, len, "eps = %s is refused: the shape is no well", a);
}

// The why of a refused eps for the shape uu, ww, ss (zarnbiaslevels' kref); 0 when it is taken.
static int zarnbiasref(double uu, double ww, double ss, double eps) {
  biaslev_t lv;
  if (!std::isfinite(eps)) return 1;
  if (eps == 0) return 0;
  return zarnbiaslevels(uu, ww, ss, eps, wellpar.pi, wellpar.tol, &lv);
}

int zarnsetbias(double eps) {
  const wellpar_t& w = wellpar;
  // The command line: the file is read after it, and the first solve says a refusal.
  if (!drawobj.hdc) {
    epsbias = eps;
    return 0;
  }
  // Before the first solve the file's shape is the one Get solves.
  bool solved = readout.ksolved;
  double uu = solved ? w.uu : w.uu0;
  int k = solved       ? zarnbiasref(w.uu, w.ww, w.ss, eps)
          : zarnerr[0] ? 0
                       : zarnbiasref(w.uu0, w.ww0, w.ss0, eps);
  if (k) {
    char t[200], a[64];
    zarnbiassay(t, sizeof t, eps, uu, k);
    zarnshoweps(a, sizeof a, epsbias);
    snprintf(readout.note, sizeof readout.note, "%.180s; eps stays %.40s", t, a);
    zarnread();
    return -1;
  }
  epsbias = eps;
  if (!solved) {
    zarnread();
    return 0;
  }
  zarneps(w.uu, w.ww, w.ss);
  dragstate.ixlast = itrunc(zarnwhx(w.ww, w.ss));
  return 0;
}

bool zarnbiaskey(WPARAM vk, bool shift) {
  if (vk != VK_OEM_COMMA && vk != VK_OEM_PERIOD && vk != '0') return false;
  if (!readout.ksolved) return true;
  if (vk == '0') {
    if (epsbias != 0) zarnsetbias(0);
    return true;
  }
  double d = zarnbiasstep();
  if (!std::isfinite(d)) {
    snprintf(readout.note, sizeof readout.note,
             "no step of eps: the well has no two levels at eps = 0 to take it from");
    zarnread();
    return true;
  }
  // On to the next multiple of the step, so that eps stays on round values.
  double n = std::round(epsbias / d) + (vk == VK_OEM_PERIOD ? 1 : -1) * (shift ? 10 : 1);
  zarnsetbias(n * d);
  return true;
}
