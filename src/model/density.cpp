// SPDX-License-Identifier: GPL-3.0-or-later
// density.cpp: a run of the superposition of the two states: the speed of its phase, the density
// at each step and the share of it in the left well, and the frame on the window.
#include "zarnmodel.h"

speed_t speed = {1, 0, 0};
frame_t frame;

void zarnspeedzero(void) {
  speed.i0 = 0;
  speed.t0 = 0;
}

double zarndens(int32_t i, int side, double c) {
  const eigsol_t& e = eigsol;
  double a = e.g[0] * (side > 0 ? e.psi1[i] : e.lpsi1[i]);
  double b = e.g[1] * (side > 0 ? e.psi2[i] : e.lpsi2[i]);
  return a * a + b * b + 2.0 * a * b * c;
}

double zarncphi(int32_t n) {
  return cos(((eigsol.E1 - eigsol.E2) * zarnsteptime(n)) * wellpar.dph);
}

double zarnleft(int32_t step) {
  return zarnleftc(zarncphi(step));
}

double zarnleftc(double c) {
  int32_t n = ngrid();
  if (n <= 0) return -1;
  double centre = zarndens(0, 1, c), left = 0.5 * centre, all = centre;
  for (int32_t i = 1; i < n; ++i) {
    double l = zarndens(i, -1, c);
    left += l;
    all += l + zarndens(i, 1, c);
  }
  return all > 0 && left == left ? left / all : -1;
}

void zarnmodelzero(void) {
  eigsol = {};
  frame = {};
  speed = {1, 0, 0};
  zarnmeasnew();
}

void zarnframe(int32_t n) {
  frame.step = n;
  frame.left = zarnleft(n);
}
