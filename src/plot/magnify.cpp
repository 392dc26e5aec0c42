// SPDX-License-Identifier: GPL-3.0-or-later
// magnify.cpp: the magnifier of the level picture: where E1 and E2 would be drawn with no device
// pixel between them (fewer than two apart at scale 1), a box beside the left well shows them
// spread apart, with its factor and the splitting.
#include "zarnmap.h"
#include "zarnunits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

// The box: its margin, the length of its lines, the most the lines are spread apart, and its gap
// from the levels' row.
enum { MAGPAD = 6, MAGLINE = 40, MAGSPREAD = 24, MAGGAP = 12 };

bool zarnmagnifies(const eigsol_t* sol) {
  if (sol->find.kfound[0] == 2 || sol->find.kfound[1] == 2) return false;
  if (!(sol->E2 - sol->E1 > zarnderr())) return false;
  POINT pt[2] = {{0, itrunc(zarnepix(sol->E1))}, {0, itrunc(zarnepix(sol->E2))}};
  LPtoDP(drawobj.hdc, pt, 2);
  // A line is max(1, round(f)) device pixels thick at the scale f: two are seen apart where a
  // device row of black lies between them.
  POINT unit[2] = {{0, 0}, {0, 1000}};
  LPtoDP(drawobj.hdc, unit, 2);
  int64_t thick = std::max<int64_t>(1, std::llround((unit[1].y - unit[0].y) / 1000.0));
  return std::abs((int64_t)pt[0].y - pt[1].y) < thick + 1;
}

// The factor that spreads a distance of px pixels to at most MAGSPREAD: the largest of 1, 2,
// 5 times a power of ten that does, and at least 1.
static double zarnmagfactor(double px) {
  double f = 1;
  for (int e = 0; e < 300; ++e)
    for (double m : {1.0, 2.0, 5.0}) {
      double g = m * pow(10.0, e);
      if (g * px > (double)MAGSPREAD) return f;
      f = g;
    }
  return f;
}

// Prints the factor after a times sign: "\xD7" "2000", "\xD7" "5e12" past a million.
static void zarnmagtext(char* s, size_t len, double f) {
  int e = (int)floor(log10(f) + 1e-9);
  if (e < 6)
    snprintf(s, len, "\xD7%.0f", f);
  else
    snprintf(s, len, "\xD7%.0fe%d", f / pow(10.0, e), e);
}

void zarnmagnify(const eigsol_t* sol) {
  readout.magnify = 0;
  if (!zarnmagnifies(sol)) return;
  HDC hdc = drawobj.hdc;
  double d = sol->E2 - sol->E1, f = zarnmagfactor(d * plotpar.yscp);
  char a[40], b[80], c[64];
  zarnmagtext(a, sizeof a, f);
  snprintf(b, sizeof b, "dE = %s",
           kunits > 0 ? zarnshowe(c, sizeof c, d, zarnderr(), 0)
                      : zarnknown(c, sizeof c, d, zarnderr()));
  int32_t wt = zarnwidth(b, strlen(b)), w = 3 * MAGPAD + MAGLINE + wt, h = 2 * 16 + 2 * MAGPAD;
  // Centred over the left well above the levels, or below them where there is no room above;
  // clear of the labels left of the axis.
  int32_t yl = itrunc(zarnepix(sol->E1));
  int32_t xc = itrunc(zarnxpix(-(sol->ss + 0.5 * sol->ww))), x0 = xc - MAGLINE / 2 - MAGPAD;
  if (x0 < 44) x0 = 44;
  if (x0 + w > zarnarea[APLOT].right) x0 = zarnarea[APLOT].right - w;
  int32_t y0 = yl - MAGGAP - h;
  if (y0 < zarnarea[APLOT].top) y0 = yl + MAGGAP;
  // The lines of the cone from the box to the levels, then the box over them.
  int32_t xm = x0 + MAGPAD + MAGLINE / 2, yb = y0 < yl ? y0 + h : y0;
  SelectObject(hdc, drawobj.pen[5]);
  MoveToEx(hdc, xm - 6, yl, nullptr);
  LineTo(hdc, x0, yb);
  MoveToEx(hdc, xm + 6, yl, nullptr);
  LineTo(hdc, x0 + MAGPAD * 2 + MAGLINE, yb);
  HBRUSH black = (HBRUSH)GetStockObject(BLACK_BRUSH);
  RECT r = {x0, y0, x0 + w, y0 + h};
  FillRect(hdc, &r, black);
  SelectObject(hdc, drawobj.pen[5]);
  MoveToEx(hdc, x0, y0, nullptr);
  LineTo(hdc, x0 + w - 1, y0);
  LineTo(hdc, x0 + w - 1, y0 + h - 1);
  LineTo(hdc, x0, y0 + h - 1);
  LineTo(hdc, x0, y0);
  // The two levels spread about the box's middle row, E2 above.
  double half = 0.5 * f * d * plotpar.yscp;
  int32_t ym = y0 + h / 2, y2 = itrunc(ym - half), y1 = itrunc(ym + half);
  SelectObject(hdc, drawobj.pen[1]);
  MoveToEx(hdc, x0 + MAGPAD, y1, nullptr);
  LineTo(hdc, x0 + MAGPAD + MAGLINE, y1);
  SelectObject(hdc, drawobj.pen[2]);
  MoveToEx(hdc, x0 + MAGPAD, y2, nullptr);
  LineTo(hdc, x0 + MAGPAD + MAGLINE, y2);
  int32_t xt = x0 + 2 * MAGPAD + MAGLINE;
  zarntext(xt, y0 + MAGPAD - 2, zarnnumcolor(), a, false);
  zarntext(xt, y0 + MAGPAD + 14, zarnnumcolor(), b, false);
  readout.magnify = f;
}

void zarnrescale(void) {
  if (!readout.ksolved || tdstate.klist || zarnmagnifies(&eigsol) == (readout.magnify > 0)) return;
  zarnplot(&eigsol, &dragstate.box1, &dragstate.box2);
  if (frame.step > 0 && tdstate.kpanel) zarnpri(frame.step);
  if (frame.step > 0) zarnpsq(frame.step);
}
