// readout.cpp: the lines of numbers and notes below the animation.
#include "zarnwin.h"

#include <cmath>
#include <cstdio>
#include <cstring>

readout_t readout;

double zarnperiod(void) {
  double rate = (eigsol.E2 - eigsol.E1) * wellpar.dph;
  return rate == 0 || rate != rate ? 0 : 2 * wellpar.pi / fabs(rate);
}

int32_t zarntext(int32_t x, int32_t y, COLORREF c, const char* text, bool right) {
  HDC hdc = drawobj.hdc;
  int len = (int)strlen(text);
  SIZE sz = {0, 0};
  SelectObject(hdc, drawobj.small);
  SetTextColor(hdc, c);
  GetTextExtentPoint32A(hdc, text, len, &sz);
  if (right) x -= sz.cx;
  TextOutA(hdc, x, y, text, len);
  // Text in the band below the animation is kept as its line's text too.
  if (y >= 620 && y < 680) {
    char* line = readout.band[(y - 620) / 20];
    size_t n = strlen(line);
    snprintf(line + n, sizeof readout.band[0] - n, "%s", text);
  }
  return x + sz.cx;
}

// Prints v with prec decimals, or with 4 significant digits once it is too large for that to
// fit the line.
static const char* zarnnum(char* buf, size_t len, double v, int prec) {
  if (fabs(v) < 1e6 || v != v)
    snprintf(buf, len, "%.*f", prec, v);
  else
    snprintf(buf, len, "%.4g", v);
  return buf;
}

// Appends to s what line 2 of the parameter file gave state ie when its interval held no level:
// the interval searched instead, or that the energy shown is the end of the file's search.
static void zarnwhere(char* s, size_t len, int ie) {
  int32_t k = eigfind.kfound[ie];
  if (k == 0) return;
  size_t n = strlen(s);
  const char* name = ie == 0 ? "even" : "odd";
  if (k == 1)
    snprintf(s + n, len - n, "%s%s %.4g..%.4g holds no level, searched %.4g..%.4g",
             n ? "; " : "line 2 of datfil/zarn.beg: ", name, wellpar.el[ie], wellpar.eu[ie],
             eigfind.elw[ie], eigfind.euw[ie]);
  else
    snprintf(s + n, len - n, "%sE%d is the end of the %s search in %.4g..%.4g, not a level",
             n ? "; " : "line 2 of datfil/zarn.beg: ", ie + 1, name, wellpar.el[ie],
             wellpar.eu[ie]);
}

// The text colour of messages that must show whatever colours the file gave.
static const COLORREF msgcolor = 0xFFFFFF;

// Writes a message line in the message colour.
static void zarnmsg(int32_t y, const char* text) {
  zarntext(8, y, msgcolor, text, false);
}

// The reader's failure and the trace's, joined, into s; empty when there is neither.
static void zarnerrs(char* s, size_t len) {
  snprintf(s, len, "%s%s%s", zarnerr, zarnerr[0] && trcerr[0] ? "; " : "", trcerr);
}

// Before the first solve: what reading the parameter file gave.
static void zarnstart(void) {
  char s[420];
  zarnerrs(s, sizeof s);
  if (!zarnerr[0]) {
    zarnmsg(628, "datfil/zarn.beg is read: choose Get E and PSI (Alt+G) to solve its well");
    if (s[0]) zarnmsg(648, s);
  } else {
    zarnmsg(628, s);
    zarnmsg(648, "the values after the failure are 0; mend the file and start the program again");
  }
  if (readout.note[0]) zarnmsg(668, readout.note);
}

void zarnread(void) {
  HDC hdc = drawobj.hdc;
  char s[420], a[40], b[40], c[40];
  int32_t x = 8;
  PatBlt(hdc, 0, 620, 1007, 70, BLACKNESS);
  memset(readout.band, 0, sizeof readout.band);
  if (!readout.ksolved) {
    zarnstart();
    return;
  }
  snprintf(s, sizeof s, "U = %s  w = %s  s = %s   ", zarnnum(a, sizeof a, readout.uu, 3),
           zarnnum(b, sizeof b, readout.ww, 3), zarnnum(c, sizeof c, readout.ss, 3));
  x = zarntext(x, 628, clrref[0], s, false);
  // An energy that is no level is shown in the axis colour.
  snprintf(s, sizeof s, "E1 = %s  ", zarnnum(a, sizeof a, eigsol.E1, 6));
  x = zarntext(x, 628, clrref[eigfind.kfound[0] == 2 ? 5 : 1], s, false);
  snprintf(s, sizeof s, "E2 = %s  ", zarnnum(a, sizeof a, eigsol.E2, 6));
  x = zarntext(x, 628, clrref[eigfind.kfound[1] == 2 ? 5 : 2], s, false);
  double t = zarnperiod();
  zarnnum(a, sizeof a, eigsol.E2 - eigsol.E1, 6);
  int none = (eigfind.kfound[0] == 2) | (eigfind.kfound[1] == 2) << 1;
  if (none)
    snprintf(s, sizeof s, "no %s level below U   ",
             none == 3   ? "even or odd"
             : none == 1 ? "even"
                         : "odd");
  else if (t > 0)
    snprintf(s, sizeof s, t < 1e7 ? "dE = %s   T = %.0f steps   " : "dE = %s   T = %.3g steps   ",
             a, t);
  else
    snprintf(s, sizeof s, "dE = %s   T = -   ", a);
  x = zarntext(x, 628, clrref[5], s, false);
  if (readout.idrawn > 0) {
    double left = zarnleft(readout.idrawn);
    if (left >= 0)
      snprintf(s, sizeof s, "step %d/%d   left %.0f%%", readout.idrawn, plotpar.nstp, 100 * left);
    else
      snprintf(s, sizeof s, "step %d/%d   left -", readout.idrawn, plotpar.nstp);
    x = zarntext(x, 628, clrref[0], s, false);
  }
  // Below: where the levels were searched when not in the file's intervals, the export note,
  // and the reader's and the trace's failures in the first of these lines left free.
  char e[420];
  s[0] = 0;
  zarnwhere(s, sizeof s, 0);
  zarnwhere(s, sizeof s, 1);
  zarnerrs(e, sizeof e);
  x = 8;
  if (s[0])
    x = zarntext(x, 648, clrref[0], s, false);
  else if (e[0])
    zarnmsg(648, e);
  x = 8;
  if (readout.note[0])
    x = zarntext(x, 668, clrref[5], readout.note, false);
  else if (s[0] && e[0])
    zarnmsg(668, e);
}
