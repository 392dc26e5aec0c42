// SPDX-License-Identifier: GPL-3.0-or-later
// crosschart.cpp: the chart of the two levels against the bias, where they avoid each other,
// which shares its place with the splitting chart, and the choice between the two.
#include "zarnunits.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

// The chart's plotting box: the splitting chart's, narrowed on the left for the longer labels of
// its energies.
static const int SX0 = zarnarea[BSPLIT].left + 20, SX1 = zarnarea[BSPLIT].right;
static const int SY0 = zarnarea[BSPLIT].top, SY1 = zarnarea[BSPLIT].bottom;

// x pixel of the bias e over the points' range, unrounded.
static double zarncrx(const crosspts_t* cp, double e) {
  return SX0 + (e - cp->eps0) * (SX1 - SX0) / (cp->eps1 - cp->eps0);
}

// y pixel of the energy e over the axis' range, unrounded.
static double zarncry(double e) {
  return SY1 - (e - readout.crosslo) * (SY1 - SY0) / (readout.crosshi - readout.crosslo);
}

// Joins the points (eps[i], v[i]) in the pen, solid or dashed, broken where v is not a number;
// a solid run ends in its last pixel, which a line leaves out.
static void zarncrline(HPEN pen, const crosspts_t* cp, const double* v, bool dashed) {
  HDC hdc = drawobj.hdc;
  SelectObject(hdc, pen);
  for (int i = 0; i < NBIASX; ++i) {
    if (!std::isfinite(v[i])) continue;
    double x = zarncrx(cp, cp->eps[i]), y = zarncry(v[i]);
    bool first = i == 0 || !std::isfinite(v[i - 1]);
    if (dashed && !first) zarndash(pen, zarncrx(cp, cp->eps[i - 1]), zarncry(v[i - 1]), x, y);
    if (dashed) continue;
    if (first)
      MoveToEx(hdc, itrunc(x), itrunc(y), nullptr);
    else
      LineTo(hdc, itrunc(x), itrunc(y));
    if (i == NBIASX - 1 || !std::isfinite(v[i + 1])) {
      MoveToEx(hdc, itrunc(x), itrunc(y), nullptr);
      LineTo(hdc, itrunc(x) + 1, itrunc(y));
    }
  }
}

// A step of 1, 2 or 5 times a power of ten near a quarter of the range r > 0.
static double zarnnicestep(double r) {
  double p = pow(10.0, floor(log10(r / 4))), m = r / 4 / p;
  return (m < 1.5 ? 1 : m < 3.5 ? 2 : m < 7.5 ? 5 : 10) * p;
}

// Prints the tick t of the step st (1, 2 or 5 times a power of ten) with the decimals it needs,
// or with sign as a multiple of the step's power of ten after rel (its last digits alone).
static void zarncrlabel(char* s, size_t len, double t, double st, bool rel) {
  int p = (int)floor(log10(st) + 1e-9);
  if (fabs(t) < st / 2)
    snprintf(s, len, "0");
  else if (rel)
    snprintf(s, len, "%+.0fe%d", t / pow(10.0, p), p);
  else
    snprintf(s, len, "%.*f", p < 0 ? -p : 0, t);
}

// The energy axis: ticks and labels at whole steps in the chart's unit (f per program unit);
// where such labels do not fit left of the box, at whole steps from the left well's own level
// base, which the title then names E0. True for the second.
static bool zarncrticks(double f, double base) {
  HDC hdc = drawobj.hdc;
  char s[40];
  double lo = readout.crosslo * f, hi = readout.crosshi * f, st = zarnnicestep(hi - lo);
  bool rel = false;
  for (double t = ceil(lo / st) * st; t <= hi && !rel; t += st) {
    zarncrlabel(s, sizeof s, t, st, false);
    rel = zarnwidth(s, strlen(s)) > SX0 - 6 - zarnarea[ASPLIT].left;
  }
  double b = rel ? base * f : 0;
  SelectObject(hdc, drawobj.pen[5]);
  for (double t = ceil((lo - b) / st) * st; t <= hi - b; t += st) {
    int32_t y = itrunc(zarncry((b + t) / f));
    MoveToEx(hdc, SX0 - 4, y, nullptr);
    LineTo(hdc, SX0, y);
    zarncrlabel(s, sizeof s, t, st, rel);
    zarntext(SX0 - 5, y - 8, clrref[5], s, true);
  }
  return rel;
}

// The title, with the energies' unit esym; E0 names the base of energies counted from the left
// well's own level (rel).
static void zarncrtitle(bool rel, const char* esym) {
  char s[64];
  snprintf(s, sizeof s, "%s against bias%s%s", rel ? "E - E0" : "E1, E2", kunits ? ", " : "", esym);
  zarntext(812, 40, clrref[5], s, false);
}

// The legend in the box's upper left corner: the exact levels, the two-level ones, one well's.
static void zarncrlegend(void) {
  HDC hdc = drawobj.hdc;
  int32_t x = SX0 + 6, y = SY0 + 9;
  SelectObject(hdc, drawobj.pen[1]);
  MoveToEx(hdc, x, y, nullptr);
  LineTo(hdc, x + 13, y);
  zarntext(x + 17, y - 8, clrref[1], "exact", false);
  zarndash(drawobj.law, x, y + 18, x + 13, y + 18);
  zarntext(x + 17, y + 10, LAWCLR, "two-level", false);
  SelectObject(hdc, drawobj.pen[5]);
  MoveToEx(hdc, x, y + 36, nullptr);
  LineTo(hdc, x + 13, y + 36);
  zarntext(x + 17, y + 28, clrref[5], "one well", false);
}

// Writes line k under the chart and keeps it in readout.crosssay[k].
static void zarncrsay(int k, const char* text) {
  int32_t w = zarnwidth(text, strlen(text)), x = w > 1006 - 806 ? 1006 - w : 806;
  zarntext(x < 800 ? 800 : x, SY1 + 18 + 18 * k, zarnnumcolor(), text, false);
  snprintf(readout.crosssay[k], sizeof readout.crosssay[k], "%s", text);
}

// Below the chart: the splitting at the bias eps, and how far the two-level one lies from it.
static void zarncrnow(const crosspts_t* cp, double eps, double f, const char* esym) {
  double d = eigsol.E2 - eigsol.E1;
  if (eigsol.find.kfound[0] == 2 || eigsol.find.kfound[1] == 2 || !(d > zarnderr())) return;
  const char* sep = esym[0] ? " " : "";
  char s[120], a[64];
  snprintf(s, sizeof s, "dE %.4g%s%s at bias %.3g", d * f, sep, esym, eps * f);
  zarncrsay(0, s);
  biastwo_t tw;
  zarnbiastwo(eigsol.uu, eigsol.ww, wellpar.pi, eps, cp->delta0, &tw);
  // The two-level splitting is as uncertain as delta0, to 1e-4 of itself; dE by the search.
  double v = (tw.split - d) / d, u = (zarnderr() + 1e-4 * cp->delta0) / d;
  if (!std::isfinite(v) || !std::isfinite(u)) return;
  zarnpct(a, sizeof a, v, u);
  if (strncmp(a, "within", 6) == 0)
    snprintf(s, sizeof s, "two-level dE %s", a);
  else
    snprintf(s, sizeof s, "two-level dE %s %s", a, v < 0 ? "below" : "above");
  zarncrsay(1, s);
}

void zarncrosschart(const crosspts_t* cp, double eps) {
  HDC hdc = drawobj.hdc;
  char s[64];
  const char* esym;
  double f = zarnchartunit(&esym);
  readout.crosssay[0][0] = readout.crosssay[1][0] = 0;
  readout.crosslo = readout.crosshi = NAN;
  zarnerase(ASPLIT);

  // The two-level levels, the wells' mean -/+ half the two-level splitting.
  double lev[2][NBIASX], lo = INFINITY, hi = -INFINITY;
  for (int i = 0; i < NBIASX; ++i) {
    double m = 0.5 * (cp->wl + cp->wr[i]);
    lev[0][i] = m - 0.5 * cp->two[i];
    lev[1][i] = m + 0.5 * cp->two[i];
    for (double v : {cp->e1[i], cp->e2[i], cp->wr[i], lev[0][i], lev[1][i]})
      if (std::isfinite(v)) lo = fmin(lo, v), hi = fmax(hi, v);
  }
  if (cp->kref || !(hi > lo) || !(cp->eps1 > cp->eps0)) {
    zarncrtitle(false, esym);
    zarntext(SX0 + 4, (SY0 + SY1) / 2, zarnnumcolor(), "no levels", false);
    return;
  }
  double pad = 0.04 * (hi - lo);
  readout.crosslo = lo - pad;
  readout.crosshi = hi + pad;
  SelectObject(hdc, drawobj.pen[5]);
  MoveToEx(hdc, SX0, SY0, nullptr);
  LineTo(hdc, SX0, SY1);
  LineTo(hdc, SX1 + 1, SY1);
  zarncrtitle(zarncrticks(f, cp->wl), esym);
  snprintf(s, sizeof s, "%.3g", cp->eps0 * f);
  zarntext(SX0, SY1 + 2, clrref[5], s, false);
  snprintf(s, sizeof s, "%.3g%s%s", cp->eps1 * f, esym[0] ? " " : "", esym);
  zarntext(SX1, SY1 + 2, clrref[5], s, true);
  // The wells' own levels, the exact ones over them, the two-level ones dashed over those.
  double wl[NBIASX];
  for (double& v : wl) v = cp->wl;
  zarncrline(drawobj.pen[5], cp, wl, false);
  zarncrline(drawobj.pen[5], cp, cp->wr, false);
  zarncrline(drawobj.pen[1], cp, cp->e1, false);
  zarncrline(drawobj.pen[2], cp, cp->e2, false);
  zarncrline(drawobj.law, cp, lev[0], true);
  zarncrline(drawobj.law, cp, lev[1], true);
  zarncrlegend();
  zarncrnow(cp, eps, f, esym);
  // The current bias: a dotted line, and a box at each level found.
  int32_t x = itrunc(zarncrx(cp, eps));
  if (x < SX0 || x > SX1) return;
  SelectObject(hdc, drawobj.pen[1]);
  for (int32_t y = SY0; y < SY1; y += 4) {
    MoveToEx(hdc, x, y, nullptr);
    LineTo(hdc, x, y + 1);
  }
  for (int ie = 0; ie < 2; ++ie) {
    if (eigsol.find.kfound[ie] == 2) continue;
    int32_t y = itrunc(zarncry(ie ? eigsol.E2 : eigsol.E1));
    SelectObject(hdc, drawobj.pen[1 + ie]);
    if (y >= SY0 - 3 && y <= SY1 + 3) Rectangle(hdc, x - 3, y - 3, x + 4, y + 4);
  }
}

void zarnsidechart(void) {
  int32_t biased = eigsol.eps != 0;
  // The crossing chart comes with a bias, and goes with it unless the key chose it.
  if (biased != readout.kbiased) {
    readout.kbiased = biased;
    if (biased && !readout.kcross) readout.kcross = 1, readout.kchose = 0;
    if (!biased && !readout.kchose) readout.kcross = 0;
  }
  if (readout.kcross) {
    zarnsplitnone();
    zarncrosspts(eigsol.uu, eigsol.ww, eigsol.ss, true);
    zarncrosschart(&eigsol.cross, eigsol.eps);
  } else {
    readout.crosssay[0][0] = readout.crosssay[1][0] = 0;
    zarnsplitchart(&eigsol.split, eigsol.ss);
  }
}

void zarnsidekey(void) {
  readout.kcross = !readout.kcross;
  readout.kchose = 1;
  if (readout.ksolved) zarnsidechart();
}
