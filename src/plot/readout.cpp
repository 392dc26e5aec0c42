// readout.cpp: the lines of numbers and notes below the animation.
#include "zarnunits.h"

#include <cmath>
#include <cstdio>
#include <cstring>

readout_t readout;

double zarnperiod(void) {
  double d = eigsol.E2 - eigsol.E1, rate = d * wellpar.dph * speed.f;
  if (eigfind.kfound[0] == 2 || eigfind.kfound[1] == 2 || !(fabs(d) > zarnderr())) return 0;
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

const char* zarnnum(char* buf, size_t len, double v, int prec) {
  if (fabs(v) < 1e6 || v != v)
    snprintf(buf, len, "%.*f", prec, v);
  else
    snprintf(buf, len, "%.4g", v);
  return buf;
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

void zarnwarns(char* s, size_t len) {
  zarnerrs(s, len);
  size_t n = strlen(s);
  if (zarnwarn[0]) snprintf(s + n, len - n, "%s%s", n ? "; " : "", zarnwarn);
}

// Before the first solve: what reading the parameter file gave.
static void zarnstart(void) {
  char s[420];
  if (!zarnerr[0]) {
    zarnwarns(s, sizeof s);
    zarnmsg(628, "datfil/zarn.beg is read: choose Get E and PSI (Alt+G) to solve its well");
    if (s[0]) zarnmsg(648, s);
  } else {
    zarnerrs(s, sizeof s);
    zarnmsg(628, s);
    zarnmsg(648, kreadend ? "the values after the failure are 0; mend the file and start the "
                            "program again"
                          : "the values refused are used as read; mend the file and start the "
                            "program again");
  }
  if (readout.note[0])
    zarnmsg(668, readout.note);
  else if (zarnerr[0] && zarnwarn[0])
    zarnmsg(668, zarnwarn);
}

void zarnread(void) {
  char s[420], a[40], b[40], c[40];
  int32_t x = 8;
  zarnerase(AREAD);
  memset(readout.band, 0, sizeof readout.band);
  if (!readout.ksolved) {
    zarnstart();
    return;
  }
  if (kunits > 0) {
    zarnuread();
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
  int none = (eigfind.kfound[0] == 2) | (eigfind.kfound[1] == 2) << 1;
  if (none)
    snprintf(s, sizeof s, "no %s level below U   ",
             none == 3   ? "even or odd"
             : none == 1 ? "even"
                         : "odd");
  else
    zarndetext(s, sizeof s);
  // Once a run has measured the period, the measured and the predicted stand in place of T.
  char m[200], *t = strstr(s, "T = ");
  zarnmeastext(m, sizeof m);
  if (m[0] && t) snprintf(t, sizeof s - (size_t)(t - s), "%s", m);
  zarnspeedtext(s + strlen(s), sizeof s - strlen(s));
  x = zarntext(x, 628, clrref[5], s, false);
  if (readout.idrawn > 0) {
    double left = zarnleft(readout.idrawn);
    if (left >= 0)
      snprintf(s, sizeof s, "step %d/%d   left %.0f%%", readout.idrawn, plotpar.nstp, 100 * left);
    else
      snprintf(s, sizeof s, "step %d/%d   left -", readout.idrawn, plotpar.nstp);
    x = zarntext(x, 628, clrref[0], s, false);
  }
  // Below: where the levels were found and what limits the readout, in the note colour, the
  // export or run note, and the reader's and the trace's failures in the first of these lines
  // left free.
  // The note on a well too wide takes the last line when nothing else does.
  char e[420], w[200];
  zarnnotes(s, sizeof s);
  zarnwarns(e, sizeof e);
  zarnwide(w, sizeof w);
  bool wlast = w[0] && !readout.note[0] && !(s[0] && e[0]);
  if (w[0] && !wlast) snprintf(s + strlen(s), sizeof s - strlen(s), "%s%s", s[0] ? "; " : "", w);
  if (s[0])
    zarntext(8, 648, zarnnotecolor(), s, false);
  else if (e[0])
    zarnmsg(648, e);
  if (readout.note[0])
    zarntext(8, 668, zarnnotecolor(), readout.note, false);
  else if (s[0] && e[0])
    zarnmsg(668, e);
  else if (wlast)
    zarntext(8, 668, zarnnotecolor(), w, false);
}
