// SPDX-License-Identifier: GPL-3.0-or-later
// readout.cpp: the lines of numbers and notes below the animation.
#include "zarnunits.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

readout_t readout;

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

// The text colour of messages that must show whatever colours the file gave.
static const COLORREF msgcolor = 0xFFFFFF;

// The band's rows: the first, the last, and the right end text must keep to.
enum { BANDTOP = 628, BANDLAST = 668, BANDEDGE = 1007 - 8 };

// Width of the first n characters of text in the band's font.
int32_t zarnwidth(const char* text, size_t n) {
  SIZE sz = {0, 0};
  SelectObject(drawobj.hdc, drawobj.small);
  GetTextExtentPoint32A(drawobj.hdc, text, (int)n, &sz);
  return sz.cx;
}

// The longest start of text, at most n characters, that ends before a blank (or anywhere when
// words is false) and fits in room pixels with tail after it; 0 when none does.
static size_t zarnfit(const char* text, size_t n, int32_t room, const char* tail, bool words) {
  char buf[512];
  for (size_t k = n; k > 0; --k) {
    if (words && k < n && text[k] != ' ') continue;
    size_t m = k;
    while (m > 0 && text[m - 1] == ' ') --m;
    if (m == 0) continue;
    snprintf(buf, sizeof buf, "%.*s%s", (int)m, text, tail);
    if (zarnwidth(buf, strlen(buf)) <= room) return m;
  }
  return 0;
}

// Draws text in the band from (*x, *y) on and leaves them after it. What would pass the
// picture's right edge goes on at the start of the next row, broken after a blank (a whole
// piece, when whole, unless it is wider than a row); on the row ylast what does not fit is cut
// at a blank and ends in "...", and *y is left past ylast, so that nothing more is drawn.
static void zarnwrap(int32_t* x, int32_t* y, int32_t ylast, COLORREF c, const char* text,
                     bool whole) {
  while (*text && *y <= ylast) {
    size_t n = strlen(text), m = n;
    while (m > 0 && text[m - 1] == ' ') --m;
    int32_t room = BANDEDGE - *x;
    if (zarnwidth(text, m) <= room) {
      *x = zarntext(*x, *y, c, text, false);
      return;
    }
    char part[512];
    if (*y >= ylast) {
      size_t k = zarnfit(text, n, room, "...", true);
      if (k == 0) k = zarnfit(text, n, room, "...", false);
      snprintf(part, sizeof part, "%.*s...", (int)k, text);
      *x = zarntext(*x, *y, c, part, false);
      *y = ylast + 20;
      return;
    }
    size_t k = whole && *x > 8 ? 0 : zarnfit(text, n, room, "", true);
    if (k == 0 && *x == 8) k = zarnfit(text, n, room, "", false);
    if (k > 0) {
      snprintf(part, sizeof part, "%.*s", (int)k, text);
      zarntext(*x, *y, c, part, false);
      text += k;
      while (*text == ' ') ++text;
    }
    *x = 8;
    *y += 20;
  }
}

// Writes a message in the message colour on the row y, cut to fit the picture's width.
static void zarnmsg(int32_t y, const char* text) {
  int32_t x = 8;
  zarnwrap(&x, &y, y, msgcolor, text, false);
}

// The reader's failure and the trace's, joined, into s; empty when there is neither.
static void zarnerrs(char* s, size_t len) {
  snprintf(s, len, "%s%s%s", zarnerr, zarnerr[0] && trcerr[0] ? "; " : "", trcerr);
}

// What to do about a file the reader failed on; the band says it for as long as the program runs.
static const char mend[] = "mend the file and start the program again";

// The same with, after a failure of the reader, what to do about it, and what the file leaves
// black after them.
void zarnwarns(char* s, size_t len) {
  zarnerrs(s, len);
  size_t n = strlen(s);
  if (zarnerr[0]) snprintf(s + n, len - n, "; %s", mend);
  n = strlen(s);
  if (zarnwarn[0]) snprintf(s + n, len - n, "%s%s", n ? "; " : "", zarnwarn);
}

// Before the first solve: what reading the parameter file gave, and for a file read whole, what
// the white boxes the solve draws are for, that the arrows move them as well, and the key that
// lists every key.
static void zarnstart(void) {
  char s[520], t[PATH_MAX + 100], name[PATH_MAX];
  static const char drag[] = "then drag the white boxes to change the barrier, or move them with "
                             "the arrows (Shift: 10 steps); ? or F1 lists every key";
  if (!zarnerr[0]) {
    zarnwarns(s, sizeof s);
    snprintf(t, sizeof t, "%s is read: choose Get E and PSI (Alt+G) to solve its well",
             zarnname(zarnfrom, true, name, sizeof name));
    zarnmsg(628, t);
    zarnmsg(648, s[0] ? s : drag);
    if (readout.note[0] || s[0]) zarnmsg(668, readout.note[0] ? readout.note : drag);
    return;
  }
  zarnerrs(s, sizeof s);
  zarnmsg(628, s);
  snprintf(t, sizeof t, "%s; %s",
           kreadend ? "the values after the failure are 0, nothing is solved"
                    : "nothing is solved from a refused value",
           mend);
  zarnmsg(648, t);
  if (readout.note[0])
    zarnmsg(668, readout.note);
  else if (zarnwarn[0])
    zarnmsg(668, zarnwarn);
}

// Prints the level e to the place of its uncertainty, in the unit system chosen.
static const char* zarnshowlevel(char* buf, size_t len, double e) {
  return kunits > 0 ? zarnshowe(buf, len, e, zarneerr(e), 0) : zarnknown(buf, len, e, zarneerr(e));
}

void zarnread(void) {
  char s[420], a[80], b[40], c[40];
  int32_t x = 8, y = BANDTOP;
  zarnerase(AREAD);
  memset(readout.band, 0, sizeof readout.band);
  if (!readout.ksolved) {
    zarnstart();
    return;
  }
  // Below the numbers: where the levels were found and what limits the readout, in the note
  // colour, then the reader's and the trace's failures, each going on over the rows it needs;
  // the export or run note, or else the note on a well too wide when nothing else is said, takes
  // the last row (two when it needs them), and what is said above it is cut to leave them free.
  char n[420], e[520], w[200];
  zarnnotes(n, sizeof n);
  zarnwarns(e, sizeof e);
  zarnwide(w, sizeof w);
  // A failure of the reader keeps its line, before the notes on the levels.
  if (zarnerr[0] && readout.note[0]) n[0] = w[0] = 0;
  bool wlast = w[0] && !readout.note[0] && !(n[0] && e[0]);
  if (w[0] && !wlast) snprintf(n + strlen(n), sizeof n - strlen(n), "%s%s", n[0] ? "; " : "", w);
  const char* last = readout.note[0] ? readout.note : wlast ? w : "";
  int32_t ymain = last[0] ? BANDLAST - 20 : BANDLAST; // the last row for the numbers
  // In a physical system the numbers are the same, in its units and with their symbols.
  if (kunits > 0)
    zarnushape(s, sizeof s);
  else
    snprintf(s, sizeof s, "U = %s  w = %s  s = %s   ", zarnnum(a, sizeof a, eigsol.uu, 3),
             zarnnum(b, sizeof b, eigsol.ww, 3), zarnnum(c, sizeof c, eigsol.ss, 3));
  zarnwrap(&x, &y, ymain, clrref[0], s, true);
  // An energy that is no level is shown in the axis colour. Two levels closer than their
  // uncertainty can be found the wrong way round; the odd one lies above the even one, so each
  // true level is within its uncertainty of the lower and the higher of the two found.
  bool both = eigsol.find.kfound[0] != 2 && eigsol.find.kfound[1] != 2;
  double e1 = both ? fmin(eigsol.E1, eigsol.E2) : eigsol.E1;
  double e2 = both ? fmax(eigsol.E1, eigsol.E2) : eigsol.E2;
  snprintf(s, sizeof s, "E1 = %s  ", zarnshowlevel(a, sizeof a, e1));
  zarnwrap(&x, &y, ymain, clrref[eigsol.find.kfound[0] == 2 ? 5 : 1], s, true);
  snprintf(s, sizeof s, "E2 = %s  ", zarnshowlevel(a, sizeof a, e2));
  zarnwrap(&x, &y, ymain, clrref[eigsol.find.kfound[1] == 2 ? 5 : 2], s, true);
  int none = (eigsol.find.kfound[0] == 2) | (eigsol.find.kfound[1] == 2) << 1;
  int edge = (eigsol.find.kedge[0] && none & 1) | (eigsol.find.kedge[1] && none & 2) << 1;
  if (none && edge == none)
    snprintf(s, sizeof s, "%s level may lie just below U   ",
             none == 3   ? "an even and an odd"
             : none == 1 ? "an even"
                         : "an odd");
  else if (none)
    snprintf(s, sizeof s, "no %s level below U   ",
             none == 3   ? "even or odd"
             : none == 1 ? "even"
                         : "odd");
  else if (kunits > 0)
    zarnudetext(s, sizeof s);
  else
    zarndetext(s, sizeof s);
  // Once a run has measured the period, the measured and the predicted stand in place of T; a
  // period too short for the frames to follow is said so after it.
  char m[200], *t = strstr(s, "T = ");
  if (zarnmeastext(m, sizeof m) > 0 && t)
    snprintf(t, sizeof s - (size_t)(t - s), "%s", m);
  else
    snprintf(s + strlen(s), sizeof s - strlen(s), "%s", m);
  zarnspeedtext(s + strlen(s), sizeof s - strlen(s));
  zarnwrap(&x, &y, ymain, zarnnumcolor(), s, true);
  if (frame.step > 0) {
    double left = frame.left;
    snprintf(s, sizeof s, "step %d/%d   ", frame.step, plotpar.nstp);
    if (kunits > 0) zarnustep(s + strlen(s), sizeof s - strlen(s));
    size_t n = strlen(s);
    if (left >= 0)
      snprintf(s + n, sizeof s - n, "left %.0f%%", 100 * left);
    else
      snprintf(s + n, sizeof s - n, "left -");
    zarnwrap(&x, &y, ymain, clrref[0], s, true);
  }
  int32_t ytop = y + 20, nlast = !last[0]                                       ? 0
                                 : zarnwidth(last, strlen(last)) > BANDEDGE - 8 ? 2
                                                                                : 1;
  if (nlast == 2 && BANDLAST - 20 < ytop) nlast = 1;
  int32_t ylast = BANDLAST - 20 * nlast; // the last row for the notes and the failures
  y = ytop;
  if (n[0] && y <= ylast) {
    x = 8;
    zarnwrap(&x, &y, ylast, zarnnotecolor(), n, false);
    y += 20;
  }
  if (e[0] && y <= ylast) {
    x = 8;
    zarnwrap(&x, &y, ylast, msgcolor, e, false);
  }
  if (nlast) {
    x = 8, y = BANDLAST - 20 * (nlast - 1);
    zarnwrap(&x, &y, BANDLAST, zarnnotecolor(), last, false);
  }
}
