// readout.cpp: the lines of numbers and notes below the animation.
#include "zarnwin.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

readout_t readout;

double zarnperiod(void) {
  double d = eigsol.E2 - eigsol.E1, rate = d * wellpar.dph;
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

// What to do about a file the reader failed on; the band says it for as long as the program runs.
static const char mend[] = "mend the file and start the program again";

// The same with, after a failure of the reader, what to do about it, and what the file leaves
// black after them.
static void zarnwarns(char* s, size_t len) {
  zarnerrs(s, len);
  size_t n = strlen(s);
  if (zarnerr[0]) snprintf(s + n, len - n, "; %s", mend);
  n = strlen(s);
  if (zarnwarn[0]) snprintf(s + n, len - n, "%s%s", n ? "; " : "", zarnwarn);
}

// Before the first solve: what reading the parameter file gave, and for a file read whole, what
// the white boxes the solve draws are for and the keys that move them as well.
static void zarnstart(void) {
  char s[520], t[PATH_MAX + 100], name[PATH_MAX];
  static const char drag[] = "then drag the white boxes to change the barrier, or press "
                             "Left/Right (its width) and Up/Down (its height), Shift: 10 steps";
  if (!zarnerr[0]) {
    zarnwarns(s, sizeof s);
    snprintf(t, sizeof t, "%s is read: choose Get E and PSI (Alt+G) to solve its well",
             zarnname("datfil/zarn.beg", true, name, sizeof name));
    zarnmsg(628, t);
    zarnmsg(648, s[0] ? s : drag);
    if (readout.note[0] || s[0]) zarnmsg(668, readout.note[0] ? readout.note : drag);
    return;
  }
  zarnerrs(s, sizeof s);
  zarnmsg(628, s);
  snprintf(t, sizeof t, "%s; %s",
           kreadend ? "the values after the failure are 0" : "the values refused are used as read",
           mend);
  zarnmsg(648, t);
  if (readout.note[0])
    zarnmsg(668, readout.note);
  else if (zarnwarn[0])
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
  char e[520], w[200];
  zarnnotes(s, sizeof s);
  zarnwarns(e, sizeof e);
  zarnwide(w, sizeof w);
  // A failure of the reader keeps its line, before the notes on the levels.
  if (zarnerr[0] && readout.note[0]) s[0] = w[0] = 0;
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
