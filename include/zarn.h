// SPDX-License-Identifier: GPL-3.0-or-later
// zarn.h: the shared records of the double-well program and the routines that cross subsystems.
//
// All records live in zero-initialised static storage for the whole run. The parameter reader
// fills wellpar (all but the working shape), plotpar, clrref and kprlv; the model (zarnmodel.h)
// fills the solution and the frame; the shell owns the working shape, tdstate and dragstate.
#pragma once
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "rect.h"

// Number of grid points the sample arrays hold; the grid is limited to it.
enum { NXMAX = 500 };

// Shape of the well and the numbers of the eigenvalue search.
struct wellpar_t {
  double uu0, ww0, ss0; // initial height, well width, barrier half-width
  double el[2], eu[2];  // search bracket of the even (0) and the odd (1) state
  double pi;            // the value of pi read from the parameter file, used everywhere
  double dph;           // phase step per animation step (radians once read)
  double tol;           // bisection tolerance
  double uu, ww, ss;    // the working shape, set by the commands and the drag steps
};

// Scales and layout of the pictures, in pixels, and the animation counts.
struct plotpar_t {
  double xsc, yscp, ysce, yscp2; // pixels per unit length, energy, amplitude, density
  int32_t ix0p, iy0e, iy0psi, iy0pri, iy0psq;
  int32_t nstp, boxsiz, dxp, nxp, ndel;
};

// Animation step counter, running flag, Re/Im panel switch, and whether the list of keys is
// shown over the picture.
// NOTE: nothing clears irun during a run: a "Stop" chosen meanwhile ends the run at its poll as
// any menu command does, and is handled after the run has returned; the next run sets irun to 1
// again. A run ends at its poll (a press, Esc, a menu command, a request to close) or at its last
// step. irun stays all the same, as the record of whether Run or Stop was chosen last.
struct tdstate_t {
  int32_t istp, irun, kpanel, klist;
};

// Handle boxes of the last solve, the drag mode and the last pointer position.
struct dragstate_t {
  RECT box1, box2; // width handle, height handle
  int32_t kdrag;   // 0 none pressed yet, 1 width handle, 2 height handle
  int32_t ixlast, iylast;
  int32_t knodrag; // 1 from the press that ended a run until the button is released
};

extern wellpar_t wellpar;
extern plotpar_t plotpar;
extern uint32_t clrref[6]; // 0x00bbggrr
extern tdstate_t tdstate;
extern dragstate_t dragstate;
extern int32_t kprlv; // trace level: lines are written while it is above 5
extern FILE* fpout;   // the trace stream, or null while none is open

// Truncates v toward zero into an int; NaN gives 0 and values beyond the int range the nearest
// limit.
inline int32_t itrunc(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return (int32_t)v;
}

// Clamps a 64-bit pixel sum or product into the int range.
inline int32_t iclip(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v;
}

// Number of grid points actually sampled and drawn: nxp limited to 0..NXMAX.
inline int32_t ngrid(void) {
  int32_t n = plotpar.nxp;
  return n < 0 ? 0 : n > NXMAX ? NXMAX : n;
}

// --- input: parameter file and trace (src/input) ---

// How messages name the files of the working folder (the parameter file, the trace, the exports):
// 0 as the program opens them, relative to that folder; 1 by their full path on stderr; 2 by their
// full path in the window too. 0 unless zarnfolders sets it.
extern int32_t kfolder;
// Sets kfolder for the program as a user starts it: 2 when its folder may not be the one a
// terminal was in (stdin is not a terminal, as from the desktop menu, or the environment has
// ZARN_FOLDER, which the menu's launcher sets with the folder it chose), else 1; 0 in the
// browser.
void zarnfolders(void);
// The name a message in the window (win) or on stderr gives the file rel of the working folder:
// rel itself, or its full path held in buf[len] when kfolder asks for it; a full path stays.
const char* zarnname(const char* rel, bool win, char* buf, size_t len);
// The full path of rel in the install's share folder, found from the program's own place:
// PREFIX/share/rel beside PREFIX/bin, so that a moved install finds its own; held in
// full[PATH_MAX], null when it does not exist (as beside a build folder's program).
const char* zarnshare(const char* rel, char* full);
// The file the install ships for the parameter file rel (datfil/NAME.beg), read when the working
// folder has none: PREFIX/share/zarn-default/NAME.beg, as zarnshare finds it.
const char* zarnshipped(const char* rel, char* full);
// Reads datfil/zarn.beg into the records; 0 when every line was read and every value accepted,
// -1 otherwise. A file that is not a regular file is refused at once; a trace that cannot be
// created is left out and the file read on. When the working folder has no such file, the one
// the install ships (zarnshipped) is read instead, and a line on stderr names it.
int zarnbeg(void);
// The parameter file the last reading of datfil/zarn.beg opened: that name, or the full path of
// the install's default read in its place.
extern char zarnfrom[PATH_MAX];
// The reader's first failure, as its stderr line says it without the leading "zarn: " (the file
// named as the window names it, see kfolder); empty when the file was read whole and every value
// accepted. A line that cannot be read names the text it could not read as a number. A value that
// makes no well (a number that is not finite, w <= 0, pi <= 0, a scale <= 0, nxp above 500, an
// integer beyond 32 bits, ...) is refused with a stderr line that names its line, its value and
// its range, and the reading goes on.
extern char zarnerr[256];
// Puts what the reading fills back as at start, zeroed (the file's records, kprlv, the reader's
// and the trace's messages), with the trace closed.
void zarninzero(void);
// Reads the parameter file at path (a preset) as zarnbeg reads datfil/zarn.beg; messages name it.
int zarnbegfrom(const char* path);
// 1 when a failure ended the reading (the values after it are 0), 0 when the file was read whole.
extern int32_t kreadend;
// What the file leaves black: the colours it does not give, named; empty when it gives all six.
extern char zarnwarn[200];
// Why the trace stopped (it could not be created, or a write failed), as on stderr without the
// leading "zarn: " (zarn.out named as the window names it); empty while it runs or was never asked
// for.
extern char trcerr[200];
// Reads the next line (at most 80 characters, line feed kept) into buf[81]; -1 at end of stream.
int wtrdfil(FILE* stream, char* buf);
// Creates or empties zarn.out and makes it the unbuffered trace stream; -1 when it can't be made,
// after one stderr line that trcerr keeps.
int trcopen(void);
// Writes one trace line when kprlv > 5 and a trace is open. A write that fails closes the trace
// after one stderr line that trcerr keeps.
void trcline(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// NOTE: each call tests the trace first and passes its values only when it is on: a solve makes
// thousands of calls with the trace off, and a call with variable arguments spends more on saving
// its registers than the test. The values are then not evaluated, so they must not do anything.
#define trcline(...) ((fpout && kprlv > 5) ? trcline(__VA_ARGS__) : (void)0)
// Writes one failure message whenever a trace is open, whatever kprlv; fails as trcline does.
void trcfail(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Closes the trace stream; nothing happens when none is open.
void trcclose(void);
