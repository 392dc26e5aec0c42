// SPDX-License-Identifier: GPL-3.0-or-later
// density.cpp: the animation frame of the tunnelling density and the Re/Im panel.
#include "zarnunits.h"
#include "zarnmap.h"

#include <cmath>

// The density at sample i as a y pixel about the density axis.
static int32_t zarnrho(int32_t i, int side, double c) {
  return itrunc(plotpar.iy0psq - zarndpix(zarndens(i, side, c)));
}

void zarnpsq(int32_t step) {
  const plotpar_t& p = plotpar;
  HDC hdc = drawobj.hdc;
  zarnerase(AFRAME);

  SelectObject(hdc, drawobj.pen[0]);
  SetTextColor(hdc, clrref[0]);
  // The bars of |psi|, two pixels wide: each one filled at once, so that at every scale it is
  // one bar (two lines a pixel apart lie apart where the scale is fractional).
  HBRUSH bar = CreateSolidBrush(clrref[0]);
  const int32_t bars[2] = {7, 30};
  for (int32_t x : bars) {
    RECT rc = {x, iclip((int64_t)p.iy0psq - 24), x + 2, iclip((int64_t)p.iy0psq - 4)};
    FillRect(hdc, &rc, bar);
  }
  DeleteObject(bar);
  SelectObject(hdc, drawobj.symbol);
  TextOutA(hdc, 12, iclip((int64_t)p.iy0psq - 24), "Y", 1);
  SelectObject(hdc, drawobj.arial);
  TextOutA(hdc, 34, iclip((int64_t)p.iy0psq - 32), "2", 1);

  int32_t n = ngrid(), xl, xr;
  zarnends(&xl, &xr);
  SelectObject(hdc, drawobj.pen[5]);
  MoveToEx(hdc, xl, p.iy0psq, nullptr);
  LineTo(hdc, xr, p.iy0psq);

  SelectObject(hdc, drawobj.pen[0]);
  if (n <= 0) return;
  double c = zarncphi(step);
  MoveToEx(hdc, zarngpix(-(n - 1)), zarnrho(n - 1, -1, c), nullptr);
  for (int32_t i = n - 2; i >= 1; --i) LineTo(hdc, zarngpix(-i), zarnrho(i, -1, c));
  for (int32_t i = 0; i < n; ++i) LineTo(hdc, zarngpix(i), zarnrho(i, 1, c));
}

// Draws one array of y values over the whole axis, point j at the column of grid index
// j - (n - 1).
static void zarnpoly(const int32_t* y, int32_t npt) {
  int64_t h = ngrid() - 1;
  MoveToEx(drawobj.hdc, zarngpix(-h), y[0], nullptr);
  for (int32_t j = 1; j < npt; ++j) LineTo(drawobj.hdc, zarngpix(j - h), y[j]);
}

// Keeps a y pixel of the panel inside the band it erases, so that no frame leaves trails above
// or below it.
static int32_t zarnband(int32_t y) {
  const RECT& b = zarnarea[APANEL];
  return y < b.top ? b.top : y > b.bottom - 1 ? b.bottom - 1 : y;
}

void zarnpri(int32_t step) {
  const plotpar_t& p = plotpar;
  HDC hdc = drawobj.hdc;
  int32_t n = ngrid();
  static int32_t ire[2 * NXMAX - 1], iim[2 * NXMAX - 1];
  double t = zarnsteptime(step);
  double phi1 = (t * eigsol.E1) * wellpar.dph;
  double phi2 = (t * eigsol.E2) * wellpar.dph;
  double c1 = cos(phi1), c2 = cos(phi2), s1 = sin(phi1), s2 = sin(phi2);
  for (int32_t j = 0; j < 2 * n - 1; ++j) {
    int side = j < n - 1 ? -1 : 1;
    int32_t k = side < 0 ? n - 1 - j : j - (n - 1);
    double a = eigsol.psi1[k], b = eigsol.psi2[k];
    ire[j] = zarnband(itrunc(p.iy0pri - zarnapix(a * c1 + side * b * c2)));
    iim[j] = zarnband(itrunc(p.iy0pri + zarnapix(a * s1 + side * b * s2)));
  }

  int32_t xl, xr;
  zarnends(&xl, &xr);
  zarnerase(APANEL);
  SelectObject(hdc, drawobj.pen[5]);
  MoveToEx(hdc, xl, p.iy0pri, nullptr);
  LineTo(hdc, xr, p.iy0pri);

  SetTextColor(hdc, clrref[3]);
  SelectObject(hdc, drawobj.arial);
  TextOutA(hdc, 8, iclip((int64_t)p.iy0pri - 48), "Re", 2);
  SelectObject(hdc, drawobj.symbol);
  TextOutA(hdc, 34, iclip((int64_t)p.iy0pri - 48), "Y", 1);
  SetTextColor(hdc, clrref[4]);
  SelectObject(hdc, drawobj.arial);
  TextOutA(hdc, 8, iclip((int64_t)p.iy0pri - 24), "Im", 2);
  SelectObject(hdc, drawobj.symbol);
  TextOutA(hdc, 34, iclip((int64_t)p.iy0pri - 24), "Y", 1);

  if (n <= 0) return;
  SelectObject(hdc, drawobj.pen[3]);
  zarnpoly(ire, 2 * n - 1);
  SelectObject(hdc, drawobj.pen[4]);
  zarnpoly(iim, 2 * n - 1);
}
