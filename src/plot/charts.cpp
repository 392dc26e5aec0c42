// SPDX-License-Identifier: GPL-3.0-or-later
// charts.cpp: the two charts right of the plots: the splitting of the levels against the barrier
// half-width (above), and the share of the density in the left well against the step (below).
#include "zarnunits.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

// The tunnelling chart's plotting box (share 1 at CY1, 0 at CY0).
static const int CX0 = zarnarea[BTUNNEL].left, CX1 = zarnarea[BTUNNEL].right;
static const int CY1 = zarnarea[BTUNNEL].top, CY0 = zarnarea[BTUNNEL].bottom;

// The splitting chart's plotting box.
static const int SX0 = zarnarea[BSPLIT].left, SX1 = zarnarea[BSPLIT].right;
static const int SY0 = zarnarea[BSPLIT].top, SY1 = zarnarea[BSPLIT].bottom;

// x pixel of step k in the tunnelling chart.
static int32_t zarnchx(double k) {
  int32_t n = plotpar.nstp;
  return n > 1 ? itrunc(CX0 + (k - 1) * (CX1 - CX0) / (n - 1)) : CX0;
}

// y pixel of the share v in the tunnelling chart.
static int32_t zarnchy(double v) {
  return itrunc(CY0 - v * (CY0 - CY1));
}

// In a biased well: the largest share the motion reaches (the exact prediction), dotted across
// the box, with its value left of the box where it clears the axis' labels.
static void zarnchtop(void) {
  double v = eigsol.bias.start.transfer;
  if (eigsol.eps == 0 || eigsol.find.kfound[0] == 2 || eigsol.find.kfound[1] == 2 || !(v >= 0))
    return;
  int32_t y = zarnchy(v);
  SelectObject(drawobj.hdc, drawobj.pen[5]);
  for (int32_t x = CX0 + 2; x < CX1; x += 4) {
    MoveToEx(drawobj.hdc, x, y, nullptr);
    LineTo(drawobj.hdc, x + 1, y);
  }
  char s[16];
  snprintf(s, sizeof s, "%.0f%%", 100 * v);
  if (y - CY1 >= 16 && CY0 - y >= 16) zarntext(CX0 - 5, y - 8, clrref[5], s, true);
}

// The left ends of the labels at T/2 (mark x1, label w1 wide) and at T (x2, w2): each centred
// on its mark, or, where centred labels would come closer than a blank, T/2's ending at its mark
// (from the box's left edge at the least) and T's starting right of its own.
// NOTE: a mark past the box (a period longer than the run) may lie at the int range's end, so
// the sums are taken in 64 bits.
static void zarnmarklabels(int64_t x1, int64_t w1, int64_t x2, int64_t w2, int32_t l[2]) {
  int64_t a = x1 - w1 / 2, b = x2 - w2 / 2;
  if (b - (a + w1) < zarnwidth(" ", 1)) a = x1 - w1 > CX0 ? x1 - w1 : CX0, b = x2 + 2;
  l[0] = iclip(a);
  l[1] = iclip(b);
}

// Erases the tunnelling chart and draws its axes with their labels, its title, a dashed mark at
// every predicted period and a dotted one at every half period (the particle is then in the left
// well), where the frames can follow the motion; the marks' labels stand above the box, clear of
// the curve.
static void zarnchaxes(void) {
  HDC hdc = drawobj.hdc;
  char s[32];
  zarnerase(ATUNNEL);
  SelectObject(hdc, drawobj.pen[5]);
  MoveToEx(hdc, CX0, CY1, nullptr);
  LineTo(hdc, CX0, CY0);
  LineTo(hdc, CX1 + 1, CY0);
  for (int32_t y = CY1; y < CY0; y += (CY0 - CY1) / 2) {
    MoveToEx(hdc, CX0 - 4, y, nullptr);
    LineTo(hdc, CX0, y);
  }
  zarntext(CX0 - 5, CY1 - 8, clrref[5], "100%", true);
  zarntext(CX0 - 5, CY0 - 8, clrref[5], "0", true);
  zarntext(CX0, CY0 + 2, clrref[5], "0", false);
  snprintf(s, sizeof s, "%d", plotpar.nstp);
  // In a physical system the last step is labelled with its time at the run's speed.
  if (kunits > 0)
    zarnshowt(s, sizeof s, plotpar.nstp * speed.f * wellpar.dph * zarntunit(kunits), 0, 0);
  zarntext(CX1, CY0 + 2, clrref[5], s, true);
  double t = zarnfollow() ? zarnperiod() : 0;
  int32_t lastx = CX0 - 3; // right end of the last mark's label
  int32_t at[2];
  zarnmarklabels(zarnchx(t / 2), zarnwidth("T/2", 3), zarnchx(t), zarnwidth("T", 1), at);
  for (int m = 1; t > 0 && m * t / 2 <= plotpar.nstp && m <= 100; ++m) {
    int32_t x = zarnchx(m * t / 2);
    SelectObject(hdc, drawobj.pen[5]);
    for (int32_t y = CY1; y < CY0; y += 6) {
      MoveToEx(hdc, x, y, nullptr);
      LineTo(hdc, x, y + (m % 2 ? 1 : 3));
    }
    const char* label = m == 1 ? "T/2" : m == 2 ? "T" : "";
    int32_t w = zarnwidth(label, strlen(label));
    if (label[0] && at[m - 1] > lastx + 2 && at[m - 1] + w <= 1000) {
      zarntext(at[m - 1], CY1 - 18, clrref[5], label, false);
      lastx = at[m - 1] + w;
    }
  }
  zarnchtop();
  zarntext(812, 400, clrref[5], "share in left well", false);
}

void zarnchartnew(void) {
  readout.kchart = 0;
  zarnchaxes();
}

void zarnchart(void) {
  double left = frame.left;
  bool fresh = !readout.kchart;
  if (fresh) zarnchaxes();
  if (left < 0) return;
  int32_t x = zarnchx(frame.step), y = zarnchy(left);
  SelectObject(drawobj.hdc, drawobj.pen[0]);
  if (fresh)
    MoveToEx(drawobj.hdc, x, y, nullptr);
  else
    MoveToEx(drawobj.hdc, readout.ixchart, readout.iychart, nullptr);
  LineTo(drawobj.hdc, x + (fresh ? 1 : 0), y);
  readout.kchart = 1;
  readout.ixchart = x;
  readout.iychart = y;
}

// NOTE: a box as the splitting chart marks the shape's splitting, on the curve's half line (the
// swing's middle in a biased well).
void zarnchcross(double t) {
  int32_t x = zarnchx(t), y = eigsol.eps != 0 ? zarnchy(eigsol.lmid) : (CY0 + CY1) / 2;
  SelectObject(drawobj.hdc, drawobj.pen[1]);
  Rectangle(drawobj.hdc, x - 3, y - 3, x + 4, y + 4);
}

// x pixel of the half-width s in the splitting chart, for the range [s0, s1].
static int32_t zarnspx(double s, double s0, double s1) {
  return s1 > s0 ? itrunc(SX0 + (s - s0) * (SX1 - SX0) / (s1 - s0)) : SX0;
}

// y pixel of log10 of a splitting, for the decades [d0, d1].
static int32_t zarnspy(double lg, int d0, int d1) {
  return itrunc(SY1 - (lg - d0) * (SY1 - SY0) / (d1 - d0));
}

// Draws the pixel (x, y) in the pen: the end of a run of the curve, which a line leaves out.
static void zarndot(HPEN pen, int32_t x, int32_t y) {
  SelectObject(drawobj.hdc, pen);
  MoveToEx(drawobj.hdc, x, y, nullptr);
  LineTo(drawobj.hdc, x + 1, y);
}

// Writes two lines of text in the middle of the splitting chart's box.
static void zarnsplitsay(const char* l1, const char* l2) {
  zarntext(SX0 + 4, (SY0 + SY1) / 2 - 10, zarnnumcolor(), l1, false);
  zarntext(SX0 + 4, (SY0 + SY1) / 2 + 8, zarnnumcolor(), l2, false);
}

void zarndash(HPEN pen, double xa, double ya, double xb, double yb) {
  HDC hdc = drawobj.hdc;
  double len = std::hypot(xb - xa, yb - ya);
  SelectObject(hdc, pen);
  for (double p = 0; p < len; p += 8) {
    double q = fmin(p + 5, len);
    MoveToEx(hdc, itrunc(xa + (xb - xa) * p / len), itrunc(ya + (yb - ya) * p / len), nullptr);
    LineTo(hdc, itrunc(xa + (xb - xa) * q / len), itrunc(ya + (yb - ya) * q / len));
  }
}

// The law's straight line on the logarithmic scale, dashed, cut to the box: from log10 la at
// the left end to log10 lb at the right end, the decades d0 to d1 from the bottom to the top.
static void zarnlawline(double la, double lb, int d0, int d1) {
  double ya = SY1 - (la - d0) * (SY1 - SY0) / (d1 - d0);
  double yb = SY1 - (lb - d0) * (SY1 - SY0) / (d1 - d0);
  double xa = SX0, xb = SX1;
  // The part of the line between the box's top and bottom rows.
  for (double yc : {(double)SY0, (double)SY1}) {
    if ((ya - yc) * (yb - yc) >= 0 || ya == yb) continue;
    double xc = xa + (xb - xa) * (yc - ya) / (yb - ya);
    if ((ya < SY0 && yc == SY0) || (ya > SY1 && yc == SY1))
      xa = xc, ya = yc;
    else
      xb = xc, yb = yc;
  }
  if (ya < SY0 - 0.5 || ya > SY1 + 0.5 || !(xb > xa)) return;
  zarndash(drawobj.law, xa, ya, xb, yb);
}

// Draws a bound at (x, y) in the pen: a small caret pointing down, its tip at the bound.
static void zarncaret(HPEN pen, int32_t x, int32_t y) {
  SelectObject(drawobj.hdc, pen);
  MoveToEx(drawobj.hdc, x - 3, y - 3, nullptr);
  LineTo(drawobj.hdc, x, y);
  LineTo(drawobj.hdc, x + 4, y - 4);
}

// The legend in the box's upper right corner, a row each: the exact points' line, the law's
// dashes when there is a law, the bounds' caret when there is a bound.
static void zarnlegend(bool law, bool bound) {
  HDC hdc = drawobj.hdc;
  int32_t x = SX1 - 54, y = SY0 + 9;
  SelectObject(hdc, drawobj.pen[0]);
  MoveToEx(hdc, x, y, nullptr);
  LineTo(hdc, x + 13, y);
  zarntext(x + 17, y - 8, clrref[0], "exact", false);
  if (law) {
    y += 18;
    zarndash(drawobj.law, x, y, x + 13, y);
    zarntext(x + 17, y - 8, LAWCLR, "law", false);
  }
  if (bound) {
    y += 18;
    zarncaret(drawobj.pen[0], x + 6, y + 2);
    zarntext(x + 17, y - 8, clrref[0], "bound", false);
  }
}

// The least number of two significant digits not below b > 0: a bound as the chart prints it.
static double zarnup2(double b) {
  double q = pow(10.0, floor(log10(b)) - 1);
  return ceil(b / q) * q;
}

const char* zarnpct(char* buf, size_t len, double v, double u) {
  char a[64];
  v = fabs(v) * 100, u = fmax(u * 100, 1e-12);
  if (!(v > u)) {
    snprintf(buf, len, "within %s%%", zarnbelow(a, sizeof a, v, u));
    return buf;
  }
  double p = fmax(fmax(floor(log10(v)) - 1, floor(log10(u))), -12);
  snprintf(buf, len, "%s%%", zarnknown(a, sizeof a, v, pow(10.0, p)));
  return buf;
}

// Writes a line under the splitting chart from x = 806, further left when it would pass the
// client area's right edge, and keeps it in readout.splitsay[k].
static void zarnsplitline(int k, int32_t y, const char* text) {
  int32_t w = zarnwidth(text, strlen(text)), x = w > 1006 - 806 ? 1006 - w : 806;
  zarntext(x < 800 ? 800 : x, y, zarnnumcolor(), text, false);
  snprintf(readout.splitsay[k], sizeof readout.splitsay[k], "%s", text);
}

// Below the chart: the splitting of the last solve against the law at the shape's s, with the
// law's value in the chart's unit, and the widening of the barrier that halves the splitting,
// ln 2 / (2 kap0).
static void zarnlawsay(const splitpts_t* sp, double ss) {
  char a[40], b[60], s[120];
  // NOTE: the chart is the symmetric well's: in a biased one its own splitting at s is denow.
  bool bias = eigsol.eps != 0;
  double law = sp->law0 * exp(-2 * sp->kap0 * ss), d = bias ? sp->denow : eigsol.E2 - eigsol.E1;
  double du = bias ? sp->dunow : zarnderr();
  if (!(law > 0) || !(sp->kap0 > 0)) return;
  double v = (d - law) / law, u = du / law;
  if ((bias || (eigsol.find.kfound[0] != 2 && eigsol.find.kfound[1] != 2)) && std::isfinite(v) &&
      std::isfinite(u)) {
    const char* esym;
    double f = zarnchartunit(&esym);
    const char* sep = esym[0] ? " " : "";
    // A splitting not above its uncertainty says nothing of the law but that it lies below a
    // bound, in the law's unit.
    bool below = !(d > du);
    zarnpct(a, sizeof a, v, u);
    if (below)
      snprintf(b, sizeof b, "dE < %s", zarnbelow(a, sizeof a, fmax(d, 0) * f, du * f));
    else if (strncmp(a, "within", 6) == 0)
      snprintf(b, sizeof b, "dE %s of", a);
    else
      snprintf(b, sizeof b, "dE %s %s", a, v < 0 ? "below" : "above");
    // The law with its unit to four digits, or fewer where the line would pass the area's edge.
    // Where even two are too many, the law alone where the splitting is not resolved (the band
    // gives its bound), else the splitting against the law without the law's value.
    for (int dig = 4; dig >= 1; --dig) {
      if (dig > 1 && below)
        snprintf(s, sizeof s, "%s, law %.*g%s%s", b, dig, law * f, sep, esym);
      else if (dig > 1)
        snprintf(s, sizeof s, "%s law %.*g%s%s", b, dig, law * f, sep, esym);
      else if (below)
        snprintf(s, sizeof s, "law %.4g%s%s", law * f, sep, esym);
      else
        snprintf(s, sizeof s, "%s the law", b);
      if (zarnwidth(s, strlen(s)) <= 1006 - 800) break;
    }
    zarnsplitline(0, SY1 + 18, s);
  }
  // The widening in the unit system's length unit.
  double h = log(2.0) / (2 * sp->kap0) * unitsys[kunits].lper;
  // Two digits; a widening too narrow for decimals (a very high barrier) in powers of ten.
  int p = h < 1e6 ? 1 - (int)floor(log10(h)) : 0;
  if (p > 12)
    snprintf(a, sizeof a, "%.2g%s%s", h, kunits ? " " : "", unitsys[kunits].lsym);
  else
    snprintf(a, sizeof a, "%.*f%s%s", p < 0 ? 0 : p, h, kunits ? " " : "", unitsys[kunits].lsym);
  snprintf(s, sizeof s, "dE halves every %s of s", a);
  // NOTE: a very narrow widening takes more digits than the area has room for "of s".
  if (zarnwidth(s, strlen(s)) > 1006 - 800) snprintf(s, sizeof s, "dE halves every %s", a);
  zarnsplitline(1, SY1 + 36, s);
}

void zarnsplitnone(void) {
  for (int i = 0; i < NSPLIT; ++i)
    readout.splitss[i] = readout.splitde[i] = readout.splitdu[i] = readout.splitub[i] =
        readout.splitlaw[i] = NAN;
  readout.splitsay[0][0] = readout.splitsay[1][0] = 0;
}

void zarnsplitchart(const splitpts_t* sp, double ss) {
  HDC hdc = drawobj.hdc;
  double s0 = sp->s0, s1 = sp->s1, de[NSPLIT], ub[NSPLIT];
  char s[32];
  // The energy axis in the unit system's energy symbol: its decades are lk apart from the
  // program's.
  const char* esym;
  double lk = log10(zarnchartunit(&esym));
  zarnsplitnone();
  zarnerase(ASPLIT);
  snprintf(s, sizeof s, "splitting E2 - E1%s%s", kunits ? ", " : "", esym);
  zarntext(812, 40, clrref[5], s, false);
  if (!(s1 > s0)) {
    zarnsplitsay("the width handle has", "no range: lower xsc");
    return;
  }
  // A point is exact where its splitting is known to half a pixel of the chart at its finest,
  // one decade over the box; elsewhere it is the bound below which the splitting lies, from
  // the doubles' rounding at its levels; nothing where a parity has no level.
  double lo = INFINITY, hi = -INFINITY, fine = log(10.0) / (4.0 * (SY1 - SY0));
  bool bound = false;
  for (int i = 0; i < NSPLIT; ++i) {
    double d = sp->de[i], u = sp->du[i];
    bool exact = d > 0 && std::isfinite(d) && u <= fine * d;
    de[i] = exact ? d : NAN;
    ub[i] =
        !exact && std::isfinite(d) && u >= 0 && std::isfinite(u) ? zarnup2(fmax(d, 0) + u) : NAN;
    bound = bound || ub[i] == ub[i];
    for (double v : {de[i], ub[i]})
      if (v == v) lo = fmin(lo, log10(v) + lk), hi = fmax(hi, log10(v) + lk);
    if (exact) readout.splitdu[i] = u;
  }
  memcpy(readout.splitss, sp->ss, sizeof sp->ss);
  memcpy(readout.splitde, de, sizeof de);
  memcpy(readout.splitub, ub, sizeof ub);
  memcpy(readout.splitlaw, sp->law, sizeof sp->law);
  SelectObject(hdc, drawobj.pen[5]);
  MoveToEx(hdc, SX0, SY0, nullptr);
  LineTo(hdc, SX0, SY1);
  LineTo(hdc, SX1 + 1, SY1);
  snprintf(s, sizeof s, "%.2f", s0 * unitsys[kunits].lper);
  zarntext(SX0, SY1 + 2, clrref[5], s, false);
  snprintf(s, sizeof s, "%.2f%s%s", s1 * unitsys[kunits].lper, kunits ? " " : "",
           unitsys[kunits].lsym);
  zarntext(SX1, SY1 + 2, clrref[5], s, true);
  zarntext((SX0 + SX1) / 2 - 4, SY1 + 2, clrref[5], "s", false);
  if (!(lo <= hi)) {
    zarntext(SX0 + 4, (SY0 + SY1) / 2, zarnnumcolor(), "no levels", false);
    return;
  }
  // Whole decades around the points, at least one, labelled every decade (every second or
  // third when there are many).
  int d0 = (int)floor(lo), d1 = (int)ceil(hi);
  if (d1 <= d0) d1 = d0 + 1;
  int every = d1 - d0 > 12 ? 3 : d1 - d0 > 6 ? 2 : 1;
  for (int d = d0; d <= d1; ++d) {
    int32_t y = zarnspy(d, d0, d1);
    SelectObject(hdc, drawobj.pen[5]);
    MoveToEx(hdc, SX0 - 4, y, nullptr);
    LineTo(hdc, SX0, y);
    if ((d - d0) % every) continue;
    snprintf(s, sizeof s, d == 0 ? "1" : d == 1 ? "10" : "1e%d", d);
    zarntext(SX0 - 5, y - 8, clrref[5], s, true);
  }
  SelectObject(hdc, drawobj.pen[0]);
  for (int i = 0; i < NSPLIT; ++i) {
    if (de[i] != de[i]) continue;
    int32_t x = zarnspx(sp->ss[i], s0, s1), y = zarnspy(log10(de[i]) + lk, d0, d1);
    if (i > 0 && de[i - 1] == de[i - 1])
      LineTo(hdc, x, y);
    else
      MoveToEx(hdc, x, y, nullptr);
    if (i == NSPLIT - 1 || de[i + 1] != de[i + 1]) zarndot(drawobj.pen[0], x, y);
  }
  for (int i = 0; i < NSPLIT; ++i)
    if (ub[i] == ub[i])
      zarncaret(drawobj.pen[0], zarnspx(sp->ss[i], s0, s1), zarnspy(log10(ub[i]) + lk, d0, d1));
  bool law = sp->law0 > 0 && sp->kap0 > 0;
  if (law) {
    double l0 = log10(sp->law0) + lk, k = 2 * sp->kap0 / log(10.0);
    zarnlawline(l0 - k * s0, l0 - k * s1, d0, d1);
  }
  if (law || bound) zarnlegend(law, bound);
  if (law) zarnlawsay(sp, ss);
  // The current shape: a dotted line at its s and a box at its splitting, found as the points
  // are where it was (the band's, to the file's tol, may lie off the curve by far more than a
  // pixel at a thick barrier), and drawn where it is known as they are.
  bool now = sp->snow == ss;
  double d = now ? sp->denow : eigsol.E2 - eigsol.E1;
  bool known = now ? d > 0 && std::isfinite(d) && sp->dunow <= fine * d : d > zarnderr();
  int32_t x = zarnspx(ss, s0, s1);
  if (x < SX0 || x > SX1) return;
  SelectObject(hdc, drawobj.pen[1]);
  for (int32_t y = SY0; y < SY1; y += 4) {
    MoveToEx(hdc, x, y, nullptr);
    LineTo(hdc, x, y + 1);
  }
  if (known && std::isfinite(d) && eigsol.find.kfound[0] != 2 && eigsol.find.kfound[1] != 2) {
    int32_t y = zarnspy(log10(d) + lk, d0, d1);
    if (y >= SY0 - 3 && y <= SY1 + 3) Rectangle(hdc, x - 3, y - 3, x + 4, y + 4);
  }
}
