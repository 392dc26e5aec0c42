// SPDX-License-Identifier: GPL-3.0-or-later
// zarnmodel.h: what the program knows of the particle: the search of the two levels and their
// samples, the splitting and its law, the density and its share in the left well over a run, the
// period predicted and measured with their ranges, the uncertainties, the states' norms, nodes
// and shares, and the unit systems. It needs the shared records and the trace alone: no pixels,
// no window (src/model).
#pragma once
#include "zarn.h"
#include "zarnbias.h"

// Grid index i (negative on the left half) to x: the samples lie dxp of the picture's pixels
// apart, at xsc pixels a length unit.
inline double zarngridx(int64_t i) {
  return (double)(i * plotpar.dxp) / plotpar.xsc;
}

// --- the solution (search.cpp, wavefn.cpp, split.cpp) ---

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

// The biased well's part of a solution at eps != 0: its two levels as found (lev.kref 0, else
// why there are none), the states they make, the start of a run (start.g weighs the states as
// made) and the two-level picture (two, from the crossing points' delta0).
struct eigbias_t {
  biaslev_t lev;
  biasstate_t st[2];
  biasstart_t start;
  biastwo_t two;
};

// The solution of the last solve: its shape with the bias eps (the right-hand floor raised by
// eps), the energies of the lower (1) and the upper (2) state (at eps = 0 the even and the odd
// one), how the search found each, their samples on the whole axis (ngrid of them a side: psi1
// and psi2 at x = i dx, lpsi1 and lpsi2 at x = -i dx, each scaled to amplitude 1 in its larger
// well), the weights g of the two in the start of a run, the share left of the centre at the
// middle of the swing of a run (where the two states' relative phase is a quarter turn), the
// splitting chart's points and the crossing chart's. Filled where each part is found
// (zarnsolve, zarnsplitpts, zarnsplitnow, zarncrosspts); the plot, the readout, the exports and
// the page read it.
// NOTE: at eps = 0 the left halves are the right ones mirrored by parity and the start's weights
// are 1 and 1, as the symmetric well has always been run.
struct eigsol_t {
  double uu, ww, ss, eps;
  double E1, E2;
  eigfind_t find;
  double psi1[NXMAX], psi2[NXMAX], lpsi1[NXMAX], lpsi2[NXMAX];
  double g[2];
  double lmid;
  eigbias_t bias;
  splitpts_t split;
  crosspts_t cross;
  double crosskey[5]; // uu, ww, ss and the file's pi, tol the crossing points belong to
  int32_t kcross;     // 1 once its reach belongs to crosskey, 2 once its points do too
};
extern eigsol_t eigsol;

// The energy of state ie (0 even, 1 odd) of the shape: bisection in the file's interval, and
// when that held no level, or one at or above uu, or one above the lowest of its parity, in the
// first sign change of the test value below uu; fills eigsol.find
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
// Bisection search for state ie of the shape: stores zarnlevel's energy in E1 or E2.
void zarnsrch(int ie, double uu, double ww, double ss, double* kk, double* alp);
// Samples state ie on the half axis from kk and alp into psi1 (ie 0) or psi2 (ie 1), and the
// other half by its parity into lpsi1 or lpsi2.
void zarnwvfn(int ie, double kk, double alp, double ww, double ss);
// The level of state ie in [lo, hi], where a search has bracketed it, bisected to within tol (to
// the doubles' spacing for a tol of 0). Traced like the search.
double zarnbisect(int ie, double uu, double ww, double ss, double lo, double hi, double tol);
// Splitting E2 - E1 of the shape for each of the n barrier half-widths ss[i] and its uncertainty
// du[i]: the levels are searched as zarnlevel does, then bisected further, whatever the file's
// tol, until du is 1e-4 of the splitting or what the doubles' rounding at the levels allows.
// Writes no trace and no samples and leaves the solution as it was; NaN where a parity has no
// level below uu.
void zarnsplit(double uu, double ww, const double* ss, int n, double* de, double* du);
// Searches and samples both states of the shape with the bias eps into the solution with the
// shape: at eps = 0 the even one first, as zarnsrch and zarnwvfn do; else the biased well's two
// lowest levels (zarnbiaslevels, to the file's tol), their states and the start of a run, the
// levels traced on lines of their own. A refused eps leaves no level (both kfound 2) and says why
// in bias.lev.kref.
void zarnsolve(double uu, double ww, double ss, double eps);
// Fills eigsol.split for the height uu and well width ww over the half-widths s0..s1, unless it
// holds them already for these and the file's search numbers: a change of ss alone costs
// nothing. Writes no trace and leaves the levels and samples as they were.
void zarnsplitpts(double uu, double ww, double s0, double s1);
// Fills eigsol.split's snow, denow and dunow for the shape's own s, the chart's mark.
void zarnsplitnow(double uu, double ww, double ss);
// Fills eigsol.cross for the shape with the chart's reach (zarnbiasreach to the file's tol) and,
// when points is set, its points (zarnbiaspoints), unless it holds them already for the shape and
// the file's pi and tol: a change of eps alone costs nothing, and the points cost nothing until
// the chart or zarnshot asks for them.
void zarncrosspts(double uu, double ww, double ss, bool points);
// The whole solution of the shape with the bias eps: its levels and samples (zarnsolve), the
// splitting chart's points over the half-widths s0..s1 and the shape's own splitting among them,
// and, at eps != 0, the crossing chart's reach with the two-level picture (for a symmetric well
// the reach waits for whoever needs it, the points for the chart).
void zarnsolution(double uu, double ww, double ss, double eps, double s0, double s1);
// The splitting of a barrier thick against the decay length, 8 e0 (uu - e0) / (uu (2 + kap0
// ww)) exp(-2 kap0 ss), with e0 the ground level of one well of width ww between walls uu (k0
// tan(k0 ww / 2) = kap0) and kap0 its decay constant; stores e0 and kap0 when asked. NaN when uu
// or ww is not above 0.
double zarnlaw(double uu, double ww, double ss, double* e0, double* kap0);

// --- the states (states.cpp) ---

// The scale of state ie (0 even, 1 odd) as sampled, at0: psi1(0) or psi2'(0), and its integral
// of psi^2 over the whole axis, sq, from the piecewise formulas of the samples with the wave
// number and the decay constant at the energy ee, in the barrier, the wells and the walls out to
// infinity, for the shape solved.
void zarnnorm(int ie, double ee, double* at0, double* sq);
// Node count of state ie over the whole axis, from the signs of its samples on both halves.
int zarnnodes(int ie);
// Shares of the density of state ie over the whole axis, from its samples on both halves: in the
// left well, the right well, the barrier and under the outer walls (the centre sample counts half
// on each side).
void zarnshares(int ie, double out[4]);

// --- a run: its speed and frames (density.cpp) ---

// The speed of a run: the phase step of a frame is f times the file's dph. Frame i0 was drawn
// at t0 steps of the file's dph, so that a change goes on from where the phase is.
struct speed_t {
  double f;
  int32_t i0;
  double t0;
};
extern speed_t speed;
// The least and the largest speed factor.
inline constexpr double SPEEDMIN = 1.0 / 64, SPEEDMAX = 1048576.0;

// The phase time of frame n in steps of the file's dph: n itself at speed 1 from the start.
inline double zarnsteptime(int32_t n) {
  return speed.t0 + speed.f * (n - speed.i0);
}
// Puts the phase back to the start of a run (Get and Reset rewind it), keeping the factor.
void zarnspeedzero(void);

// cos of the relative phase of the two states at step n.
double zarncphi(int32_t n);
// Density of the start's superposition at sample i on the given side (+1 right, -1 left) for
// cos(phi) = c: |g1 psi1 + g2 psi2 e^(i phi)|^2 from that side's samples, not normalised.
double zarndens(int32_t i, int side, double c);
// Share (0 to 1) of the density of step n, as its frame draws it, that lies left of the centre
// (the centre sample counts half); -1 when the density is empty or not a number.
double zarnleft(int32_t n);
// The same share where the cosine of the two states' relative phase is c.
double zarnleftc(double c);

// The frame of a run on the window: its step, 0 for none since the last solve, and the share of
// its density in the left well (zarnleft), found once as it is drawn.
struct frame_t {
  int32_t step;
  double left;
};
extern frame_t frame;
// Makes step n the frame on the window.
void zarnframe(int32_t n);
// Puts the model's records back as they are at start: no solution, no frame, speed 1 and no
// measurement.
void zarnmodelzero(void);

// --- the period and the uncertainties (period.cpp) ---

// Uncertainty of E2 - E1 from the search: each level lies within tol of its stored energy (and
// no closer than the doubles allow).
double zarnderr(void);
// True when tol limits what is known of the splitting, false when the doubles' rounding at the
// levels does (a lower tol then changes nothing).
bool zarntollimit(void);
// Uncertainty of a level e from the search: tol, and no closer than the doubles allow.
double zarneerr(double e);
// Predicted tunnelling period in steps at the run's speed f, 2 pi / ((E2 - E1) dph f); 0 when a
// parity has no level, when E2 - E1 is not above its uncertainty, or dph = 0.
double zarnperiod(void);
// The range [lo, hi] of steps at the run's speed that holds the true period, from dE's
// uncertainty: 2 pi / ((dE + u) dph f) to 2 pi / ((dE - u) dph f).
void zarnperrange(double* lo, double* hi);
// The period h / (E2 - E1) in seconds in unit system k, t, and the range [lo, hi] that holds the
// true one, from dE's uncertainty.
void zarnpersec(int k, double* t, double* lo, double* hi);

// The period measured from a run: the times at which the share of the density in the left well
// crossed the middle of its swing, eigsol.lmid (one half at eps = 0), since the measurement began
// (a solve or zarnmeasnew), each interpolated linearly between the two steps around it; the first
// NCROSS make the fit. And the transfer: the largest share taken in.
enum { NCROSS = 1024 };
struct permeas_t {
  int32_t iprev;  // the last step taken in, 0 for none
  double lprev;   // its share
  int32_t gap;    // the most steps between two frames taken in, 1 before two
  int32_t ncross; // crossings found
  double tcross[NCROSS];
  double tm, dtm; // twice the least-squares slope of the times against their count, and its
                  // uncertainty (0 with two crossings); 0 before two
  double lmax;    // the largest share taken in, -1 before one
};
extern permeas_t permeas;

// Starts the measurement of the period again (every solve does; so must a change of the pace).
void zarnmeasnew(void);
// Takes in the share left (0 to 1; a frame without one, below 0, is left out) of the frame of
// step step; true when the share crossed the middle of the swing since the frame before, at the
// step *t, and the period was fitted again.
bool zarnmeasadd(int32_t step, double left, double* t);
// True when the frames sample the motion: a period is predicted and every period in its range
// lasts more than two gaps between frames (permeas.gap), so that no two crossings of the middle,
// half a period apart, fall between two frames. Else crossings go missing and the motion the
// frames show, and its measured period, are aliased.
bool zarnfollow(void);
// The range [lo, hi] of steps that holds the true period after the fit of the crossings: the
// fit's own uncertainty, widened by dE's, as the motion turns with the program's dE.
void zarnmeasrange(double* lo, double* hi);
// The range [lo, hi] that holds the largest share left of the centre the motion reaches, from the
// largest share the frames reached (permeas.lmax): widened up by what the frames, at most
// permeas.gap steps apart, can miss of the swing's top, and both ways by what the grid's sum
// differs from the exact integrals there (bias.start.transfer) and what the levels' uncertainty
// does to those. False, and nothing is known, at
// eps = 0, where the frames do not follow the motion, or before two crossings of the middle have
// passed the top.
bool zarntransrange(double* lo, double* hi);

// --- the unit systems (units.cpp) ---

// The SI of 2019 fixes the Planck constant (J s), the electron volt (J) and the speed of light
// (m/s) exactly; one wavenumber of cm^-1 is the energy h c / 1 cm.
inline constexpr double HPL = 6.62607015e-34, EV = 1.602176634e-19, CLIGHT = 299792458.0;
inline constexpr double WAVENUM = HPL * CLIGHT * 100;

// A unit system: a particle's mass and a length unit L0. One energy unit is then
// hbar^2 pi^2 / (8 m L0^2) (the ground state of an infinitely deep well two L0 wide) and one
// step of a run lasts hbar dph / E_unit.
struct unitsys_t {
  const char* name; // as the keys, the command line and zarnshot name it
  const char* what; // the particle
  double mass;      // kg; 0 for the program's own units
  double len;       // L0 in m
  const char* lsym; // the symbol lengths are shown in
  double lper;      // L0 in that symbol
  int32_t kcm;      // 1: energies in cm^-1, 0: in eV or meV, whichever reads better
};

// The unit systems, the program's own first.
enum { NUNITS = 4 };
extern const unitsys_t unitsys[NUNITS];

// The index of the unit system of that name, or -1.
int zarnunitfind(const char* name);
// The energy unit of system k in joules; 0 for the program's own units.
double zarneunit(int k);
// hbar / E_unit of system k in seconds: the time in which a state of energy 1 turns by one
// radian; 0 for the program's own units.
double zarntunit(int k);
