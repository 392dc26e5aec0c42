// zarn.h: the shared records of the double-well program and the routines that cross subsystems.
//
// All records live in zero-initialised static storage for the whole run. The parameter reader
// fills wellpar (all but the working shape), plotpar, clrref and kprlv; the solver fills eigsol;
// the shell owns the working shape, tdstate and dragstate.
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

// Energies and half-axis samples of the even (1) and the odd (2) state of the last solve.
struct eigsol_t {
  double E1, E2;
  double psi1[NXMAX], psi2[NXMAX];
  int32_t psi1pix[NXMAX], psi2pix[NXMAX];
};

// How the level of each state (0 even, 1 odd) of the last search was found: kfound 0 in the
// file's interval, 1 in the first sign change below uu [elw, euw] after the file's interval held
// no level or not the lowest one below uu (efile: what it gave then, NaN when it held none), 2
// nowhere (no level of that parity lies below uu; the energy is the file's search result).
struct eigfind_t {
  int32_t kfound[2];
  int32_t kedge[2]; // 1 when the doubles cannot tell whether a level lies just below uu or at it
  double elw[2], euw[2]; // the interval the energy comes from
  double efile[2];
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
extern eigsol_t eigsol;
extern eigfind_t eigfind;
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

// --- solver: eigenvalues and samples (src/solver) ---

// The energy of state ie (0 even, 1 odd) of the shape: bisection in the file's interval, and
// when that held no level, or one at or above uu, or one above the lowest of its parity, in the
// first sign change of the test value below uu; fills eigfind
// and leaves in kk and alp the wave number and decay constant of the last trial (or of the
// energy when no trial was made). Traced like the search.
double zarnlevel(int ie, double uu, double ww, double ss, double* kk, double* alp);
// How many levels of state ie of the shape lie below e (below uu, where e is not), from the phase
// of its matching, which rises with the energy and reaches n pi at the n-th level above the lowest:
// at least *nlo and at most *nhi, which differ where a level lies within the phase's rounding of e.
void zarncount(int ie, double uu, double ww, double ss, double e, double* nlo, double* nhi);
// The energy in [a, b], at most uu, where the phase of state ie reaches n pi: the n-th level of
// that parity above its lowest, bisected to the doubles' spacing, when [a, b] holds it.
double zarnnth(int ie, double uu, double ww, double ss, double n, double a, double b);
// Bisection search for state ie of the shape: stores zarnlevel's energy in E1 or E2. Returns 0.
int zarnsrch(int ie, double uu, double ww, double ss, double* kk, double* alp);
// Samples state ie on the half axis from kk and alp into psi1/psi1pix (ie 0) or psi2/psi2pix
// (ie 1) and the squared images into sqpix. Returns 0.
int zarnwvfn(int ie, double kk, double alp, double ww, double ss, int32_t* sqpix);
// The level of state ie in [lo, hi], where a search has bracketed it, bisected to within tol (to
// the doubles' spacing for a tol of 0). Traced like the search.
double zarnbisect(int ie, double uu, double ww, double ss, double lo, double hi, double tol);
// Splitting E2 - E1 of the shape for each of the n barrier half-widths ss[i] and its uncertainty
// du[i]: the levels are searched as zarnlevel does, then bisected further, whatever the file's
// tol, until du is 1e-4 of the splitting or what the doubles' rounding at the levels allows.
// Writes no trace and no samples and leaves eigsol and eigfind as they were; NaN where a parity
// has no level below uu. Returns 0.
int zarnsplit(double uu, double ww, const double* ss, int n, double* de, double* du);
// Searches and samples both states, the even one first. Returns 0.
int zarnsolve(double uu, double ww, double ss, int32_t* psi1sqpix, int32_t* psi2sqpix);

// Points of the splitting chart.
enum { NSPLIT = 16 };

// The splitting chart's points for one height and well width: NSPLIT half-widths evenly from s0
// to s1, the splitting E2 - E1 at each (NaN where a parity has no level below uu) with its
// uncertainty du (zarnsplit) and the law's value there; e0 and kap0 are the law's ground level of
// one well and its decay constant under the walls, law0 its value at ss = 0 (NaN, and the law NaN,
// when uu or ww is not above 0). All NaN when s1 is not above s0. The key is what they were
// computed from: the shape's uu, ww, s0, s1 and the file's pi, tol and intervals.
struct splitpts_t {
  double key[10];
  int32_t kvalid; // 1 once the points belong to key
  double s0, s1;
  double ss[NSPLIT], de[NSPLIT], du[NSPLIT], law[NSPLIT];
  double e0, kap0, law0;
  double snow, denow, dunow; // the shape's own s, and its splitting found as the points are
};
extern splitpts_t splitpts;

// Fills splitpts for the height uu and well width ww over the half-widths s0..s1, unless it
// holds them already for these and the file's search numbers: a change of ss alone costs
// nothing. Writes no trace and leaves eigsol and eigfind as they were. Returns 0.
int zarnsplitpts(double uu, double ww, double s0, double s1);
// Fills splitpts' snow, denow and dunow for the shape's own s, the chart's mark. Returns 0.
int zarnsplitnow(double uu, double ww, double ss);
// The splitting of a barrier thick against the decay length, 8 e0 (uu - e0) / (uu (2 + kap0
// ww)) exp(-2 kap0 ss), with e0 the ground level of one well of width ww between walls uu (k0
// tan(k0 ww / 2) = kap0) and kap0 its decay constant; stores e0 and kap0 when asked. NaN when uu
// or ww is not above 0.
double zarnlaw(double uu, double ww, double ss, double* e0, double* kap0);
