// readout.cpp: the line of numbers below the animation, and the chart of the share of the
// density in the left well against the step.
#include "zarnwin.h"

#include <cmath>
#include <cstdio>
#include <cstring>

readout_t readout;

// The chart's plotting box (share 1 at the top, 0 at the bottom) and its last point.
static const int CX0 = 816, CX1 = 996, CY1 = 420, CY0 = 592;
static int32_t kfresh = 1, ixc, iyc;

double zarnperiod(void) {
  double rate = (eigsol.E2 - eigsol.E1) * wellpar.dph;
  return rate == 0 || rate != rate ? 0 : 2 * wellpar.pi / fabs(rate);
}

// Writes text at (*x, y) in colour k and moves *x past it.
static void zarnseg(int32_t* x, int32_t y, int k, const char* text) {
  HDC hdc = drawobj.hdc;
  int len = (int)strlen(text);
  SIZE sz = {0, 0};
  SetTextColor(hdc, clrref[k]);
  TextOutA(hdc, *x, y, text, len);
  GetTextExtentPoint32A(hdc, text, len, &sz);
  *x += sz.cx;
}

// Appends to s the warning for state ie when its energy ended within tol of an end of its search
// interval: the interval then most likely holds no level of that parity, and the value shown is
// the end of the interval rather than an eigenvalue.
static void zarnedge(char* s, size_t len, int ie) {
  double e = ie == 0 ? eigsol.E1 : eigsol.E2, el = wellpar.el[ie], eu = wellpar.eu[ie];
  double tol = fabs(wellpar.tol);
  if (!(fabs(e - el) <= tol || fabs(e - eu) <= tol)) return;
  size_t n = strlen(s);
  snprintf(s + n, len - n, "%sno %s level between %.3f and %.3f", n ? ", " : "",
           ie == 0 ? "even" : "odd", el, eu);
}

void zarnread(void) {
  HDC hdc = drawobj.hdc;
  char s[160];
  int32_t x = 8;
  PatBlt(hdc, 0, 620, 1007, 70, BLACKNESS);
  SelectObject(hdc, drawobj.small);
  snprintf(s, sizeof s, "U = %.3f  w = %.3f  s = %.3f   ", readout.uu, readout.ww, readout.ss);
  zarnseg(&x, 628, 0, s);
  snprintf(s, sizeof s, "E1 = %f  ", eigsol.E1);
  zarnseg(&x, 628, 1, s);
  snprintf(s, sizeof s, "E2 = %f  ", eigsol.E2);
  zarnseg(&x, 628, 2, s);
  double t = zarnperiod();
  if (t > 0)
    snprintf(s, sizeof s, t < 1e7 ? "dE = %f   T = %.0f steps   " : "dE = %f   T = %.3g steps   ",
             eigsol.E2 - eigsol.E1, t);
  else
    snprintf(s, sizeof s, "dE = %f   T = -   ", eigsol.E2 - eigsol.E1);
  zarnseg(&x, 628, 5, s);
  if (readout.idrawn > 0) {
    double left = zarnleft(readout.idrawn);
    if (left >= 0)
      snprintf(s, sizeof s, "step %d/%d   left %.0f%%", readout.idrawn, plotpar.nstp, 100 * left);
    else
      snprintf(s, sizeof s, "step %d/%d   left -", readout.idrawn, plotpar.nstp);
    zarnseg(&x, 628, 0, s);
  }
  s[0] = 0;
  zarnedge(s, sizeof s, 0);
  zarnedge(s, sizeof s, 1);
  x = 8;
  if (s[0]) {
    zarnseg(&x, 648, 0, "search intervals of datfil/zarn.beg line 2: ");
    zarnseg(&x, 648, 0, s);
  }
  x = 8;
  if (readout.note[0]) zarnseg(&x, 668, 5, readout.note);
}

void zarnchartnew(void) {
  kfresh = 1;
}

// x pixel of step k in the chart.
static int32_t zarnchx(double k) {
  int32_t n = plotpar.nstp;
  return n > 1 ? itrunc(CX0 + (k - 1) * (CX1 - CX0) / (n - 1)) : CX0;
}

// Erases the chart and draws its axes, its title, a dashed mark at every predicted period and a
// dotted one at every half period (the particle is then in the left well).
static void zarnchaxes(void) {
  HDC hdc = drawobj.hdc;
  PatBlt(hdc, 810, 400, 190, 200, BLACKNESS);
  SelectObject(hdc, drawobj.pen[5]);
  MoveToEx(hdc, CX0, CY1, nullptr);
  LineTo(hdc, CX0, CY0);
  LineTo(hdc, CX1 + 1, CY0);
  MoveToEx(hdc, CX0 - 4, (CY0 + CY1) / 2, nullptr);
  LineTo(hdc, CX0, (CY0 + CY1) / 2);
  double t = zarnperiod();
  SelectObject(hdc, drawobj.small);
  SetTextColor(hdc, clrref[5]);
  for (int m = 1; t > 0 && m * t / 2 <= plotpar.nstp && m <= 100; ++m) {
    int32_t x = zarnchx(m * t / 2);
    for (int32_t y = CY1; y < CY0; y += 6) {
      MoveToEx(hdc, x, y, nullptr);
      LineTo(hdc, x, y + (m % 2 ? 1 : 3));
    }
    const char* label = m == 1 ? "T/2" : m == 2 ? "T" : "";
    SIZE sz = {0, 0};
    GetTextExtentPoint32A(hdc, label, (int)strlen(label), &sz);
    if (x + 3 + sz.cx <= 1000) TextOutA(hdc, x + 3, CY1, label, (int)strlen(label));
  }
  TextOutA(hdc, 812, 400, "share in left well", 18);
}

void zarnchart(void) {
  double left = zarnleft(readout.idrawn);
  if (kfresh) zarnchaxes();
  if (left < 0) return;
  int32_t x = zarnchx(readout.idrawn), y = itrunc(CY0 - left * (CY0 - CY1));
  SelectObject(drawobj.hdc, drawobj.pen[0]);
  if (kfresh)
    MoveToEx(drawobj.hdc, x, y, nullptr);
  else
    MoveToEx(drawobj.hdc, ixc, iyc, nullptr);
  LineTo(drawobj.hdc, x + (kfresh ? 1 : 0), y);
  kfresh = 0;
  ixc = x;
  iyc = y;
}
