// SPDX-License-Identifier: GPL-3.0-or-later
// stationary.cpp: the handle boxes and the stationary plot of a solved well.
#include "zarnwin.h"
#include "zarnmap.h"

#include <cstring>

void zarnends(int32_t* xl, int32_t* xr) {
  int32_t n = ngrid();
  int64_t h = n > 0 ? n - 1 : 0;
  *xl = zarngpix(-h);
  *xr = zarngpix(h);
}

void zarnbox(double uu, double ww, double ss, RECT* box1, RECT* box2) {
  const plotpar_t& p = plotpar;
  double xw = zarnwhx(ww, ss), yw = zarnwhy(uu);
  box1->left = itrunc(xw - p.boxsiz);
  box1->right = itrunc(xw + p.boxsiz);
  box1->top = itrunc(yw - p.boxsiz);
  box1->bottom = itrunc(yw + p.boxsiz);

  int64_t xh = zarnhhx();
  double yh = zarnhhy(uu);
  box2->left = iclip(xh - p.boxsiz);
  box2->right = iclip(xh + p.boxsiz);
  box2->top = itrunc(yh - p.boxsiz);
  box2->bottom = itrunc(yh + p.boxsiz);
}

// Draws the pixel arrays of the left half l and the right half r about the axis y0 over the whole
// axis as one polyline of 2n - 1 points.
static void zarnwhole(const int32_t* l, const int32_t* r, int32_t y0) {
  HDC hdc = drawobj.hdc;
  int32_t n = ngrid(), xl, xr;
  if (n <= 0) return;
  zarnends(&xl, &xr);
  MoveToEx(hdc, xl, iclip((int64_t)y0 - l[n - 1]), nullptr);
  for (int32_t i = n - 2; i >= 1; --i) LineTo(hdc, zarngpix(-i), iclip((int64_t)y0 - l[i]));
  for (int32_t i = 0; i < n; ++i) LineTo(hdc, zarngpix(i), iclip((int64_t)y0 - r[i]));
}

// Draws a horizontal line over the whole axis at y.
static void zarnhline(int32_t y) {
  int32_t xl, xr;
  zarnends(&xl, &xr);
  MoveToEx(drawobj.hdc, xl, y, nullptr);
  LineTo(drawobj.hdc, xr, y);
}

// Writes one label at (x, y) in the current font and text colour.
static void zarnlabel(int32_t x, int64_t y, const char* text) {
  TextOutA(drawobj.hdc, x, iclip(y), text, (int)strlen(text));
}

// Draws the potential outline through its ten corners, with the ends at xl and xr; the right
// well's floor raised by the bias eps.
static void zarnoutline(double uu, double ww, double ss, double eps) {
  const plotpar_t& p = plotpar;
  HDC hdc = drawobj.hdc;
  int32_t xl, xr;
  zarnends(&xl, &xr);
  int32_t yu = itrunc(zarnepix(uu));
  int32_t xlo = itrunc(zarnxpix(-(ss + ww))), xli = itrunc(zarnxpix(-ss));
  int32_t xri = itrunc(zarnxpix(ss)), xro = itrunc(zarnxpix(ss + ww));
  int32_t yr = eps != 0 ? itrunc(zarnepix(eps)) : p.iy0e;
  MoveToEx(hdc, xl, yu, nullptr);
  const int32_t pts[9][2] = {{xlo, yu}, {xlo, p.iy0e}, {xli, p.iy0e}, {xli, yu}, {xri, yu},
                             {xri, yr}, {xro, yr},     {xro, yu},     {xr, yu}};
  for (const auto& pt : pts) LineTo(hdc, pt[0], pt[1]);
}

// The rows of the tops of the labels U, E2 and E1, each beside its line at the rows yu, y2, y1
// (y2, y1 NaN for a level not drawn, which has no label), LABELGAP apart at the least: U's by
// its line, E2's above E1's, which stands by its line unless U's pushes them down; NaN for none.
static void zarnlabelrows(double yu, double y2, double y1, double top[3]) {
  // The middle of a label's ink below its top: E's subscript hangs a row lower than U.
  const double LABELGAP = 24, UMID = 12, EMID = 13;
  top[0] = yu - UMID;
  top[1] = y2 - EMID;
  top[2] = y1 - EMID;
  if (top[1] == top[1] && top[2] == top[2]) top[1] = fmin(top[1], top[2] - LABELGAP);
  double above = top[0];
  for (int i = 1; i < 3; ++i)
    if (top[i] == top[i]) above = top[i] = fmax(top[i], above + LABELGAP);
}

// The labels: U, E2, E1 beside their lines (none for a level not drawn), psi2, psi1 by the wave
// functions, (psi2)^2, (psi1)^2 by the squares; state 2 above state 1.
static void zarnlabels(const eigsol_t* sol) {
  const plotpar_t& p = plotpar;
  HDC hdc = drawobj.hdc;
  double top[3];
  double y2 = sol->find.kfound[1] != 2 ? itrunc(zarnepix(sol->E2)) : NAN;
  double y1 = sol->find.kfound[0] != 2 ? itrunc(zarnepix(sol->E1)) : NAN;
  zarnlabelrows(itrunc(zarnepix(sol->uu)), y2, y1, top);
  SelectObject(hdc, drawobj.arial);
  SetTextColor(hdc, clrref[0]);
  zarnlabel(8, itrunc(top[0]), "U");
  SetTextColor(hdc, clrref[2]);
  if (y2 == y2) {
    zarnlabel(8, itrunc(top[1]), "E");
    zarnlabel(24, (int64_t)itrunc(top[1]) + 8, "2");
  }
  zarnlabel(24, (int64_t)p.iy0psi - 40, "2");
  zarnlabel(8, (int64_t)p.iy0psq - 64, "(     )");
  zarnlabel(32, (int64_t)p.iy0psq - 56, "2");
  zarnlabel(56, (int64_t)p.iy0psq - 72, "2");
  SetTextColor(hdc, clrref[1]);
  if (y1 == y1) {
    zarnlabel(8, itrunc(top[2]), "E");
    zarnlabel(24, (int64_t)itrunc(top[2]) + 8, "1");
  }
  zarnlabel(24, (int64_t)p.iy0psi - 16, "1");
  zarnlabel(8, (int64_t)p.iy0psq - 32, "(     )");
  zarnlabel(32, (int64_t)p.iy0psq - 24, "1");
  zarnlabel(56, (int64_t)p.iy0psq - 40, "2");
  SelectObject(hdc, drawobj.symbol);
  SetTextColor(hdc, clrref[2]);
  zarnlabel(8, (int64_t)p.iy0psi - 48, "Y");
  zarnlabel(16, (int64_t)p.iy0psq - 64, "Y");
  SetTextColor(hdc, clrref[1]);
  zarnlabel(8, (int64_t)p.iy0psi - 24, "Y");
  zarnlabel(16, (int64_t)p.iy0psq - 32, "Y");
}

// The pixel images of samples psi over the grid, each the height of its value, or of its square
// when square is set, above the axis.
static void zarnimage(const double* psi, bool square, int32_t* pix) {
  for (int32_t i = 0; i < ngrid(); ++i) pix[i] = zarnaimg(square ? psi[i] * psi[i] : psi[i]);
}

// Draws a state from its samples on both halves, psi about the wave functions' axis and its
// square about the squares'.
static void zarnstate(const double* lpsi, const double* psi) {
  int32_t lpix[NXMAX], pix[NXMAX], lsq[NXMAX], sq[NXMAX];
  zarnimage(lpsi, false, lpix);
  zarnimage(psi, false, pix);
  zarnimage(lpsi, true, lsq);
  zarnimage(psi, true, sq);
  zarnwhole(lpix, pix, plotpar.iy0psi);
  zarnwhole(lsq, sq, plotpar.iy0psq);
}

void zarnplot(const eigsol_t* sol, const RECT* box1, const RECT* box2) {
  const plotpar_t& p = plotpar;
  HDC hdc = drawobj.hdc;
  zarnerase(APLOT);

  SelectObject(hdc, drawobj.pen[0]);
  Rectangle(hdc, box1->left, box1->top, box1->right, box1->bottom);
  Rectangle(hdc, box2->left, box2->top, box2->right, box2->bottom);

  SelectObject(hdc, drawobj.pen[5]);
  zarnhline(p.iy0psi);
  zarnhline(p.iy0psq);
  zarnhline(p.iy0e);

  SelectObject(hdc, drawobj.pen[0]);
  zarnoutline(sol->uu, sol->ww, sol->ss, sol->eps);

  // A level that is none (no level of its parity below U) is not drawn, nor its state.
  SelectObject(hdc, drawobj.pen[1]);
  if (sol->find.kfound[0] != 2) {
    zarnhline(itrunc(zarnepix(sol->E1)));
    zarnstate(sol->lpsi1, sol->psi1);
  }

  SelectObject(hdc, drawobj.pen[2]);
  if (sol->find.kfound[1] != 2) zarnhline(itrunc(zarnepix(sol->E2)));
  zarnlabels(sol);
  if (sol->find.kfound[1] != 2) zarnstate(sol->lpsi2, sol->psi2);
  zarnmagnify(sol);
}
