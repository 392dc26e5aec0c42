// SPDX-License-Identifier: GPL-3.0-or-later
// zarnbias.h: the biased well, whose right-hand floor is raised by eps (lowered for eps < 0)
// while the walls and the barrier stay at uu: its two lowest levels, their states on the whole
// axis, the start of a run and the transfer it reaches, and the two-level picture with the
// points of the crossing chart.
//
// The well lies as in the symmetric case: the barrier over |x| < ss, the wells over ss < |x| <
// ss + ww, the walls beyond; the left floor is 0, the right one eps. Energies are in the
// program's unit (k = (pi / 2) sqrt(E - V) per length unit, with the caller's pi); nothing here
// reads or writes the shared records.
#pragma once
#include <cstdint>

// The two lowest levels of the biased well: e[0] < e[1], each within du of its true value (the
// bisection's tol, or the doubles' spacing, whichever is larger). kref says why there are none:
// 0 found, 1 eps refused (|eps| >= uu, or not a number), 2 fewer than two levels below uu,
// 3 the shape is no well (uu, ww or pi not above 0, ss below 0, a value not finite). kedge is
// 1 when kref is 2 and the doubles cannot tell whether the second level lies just below uu.
struct biaslev_t {
  double e[2], du[2];
  int32_t kref, kedge;
};

// One state of the biased well, as its level makes it: what its samples and integrals are
// made of. On the left psi = sl (the solution that decays into the left wall, 1 at its edge),
// on the right psi = sr (the same from the right wall); in the barrier psi = ba exp(-kap0 (x
// + ss)) + bb exp(-kap0 (ss - x)). The scale makes the larger of the two wells' sinusoids
// amplitude 1 (a well the level lies below has none), and the sign makes psi positive at the
// right well's outer edge.
struct biasstate_t {
  double uu, ww, ss, eps, h, e; // the shape, pi / 2 and the level
  double kap0;                  // decay constant in the walls and in the barrier
  double sl, sr, ba, bb;
  double pl, dl, pr, dr; // psi and psi' at the wells' inner edges x = -ss and x = ss
};

// The start of a run from the two states as zarnbiasstate makes them: g[0] psi1 + g[1] psi2,
// normalised, is the combination with the largest share right of the centre (right); norm
// holds the integrals of psi1^2 and psi2^2 over the whole axis. transfer is the largest share
// left of the centre that its motion reaches.
struct biasstart_t {
  double g[2], norm[2];
  double right, transfer;
};

// The two-level picture at one eps: e0 the lowest level of one well of width ww between walls
// uu on the floor 0 (left) and eps (right), epseff their difference; with the splitting delta0
// at eps = 0, the two-level splitting split = sqrt(delta0^2 + epseff^2), its levels lev (the
// wells' mean -/+ split / 2) and the share it carries across, delta0^2 / split^2.
struct biastwo_t {
  double e0[2], epseff, split, lev[2], transfer;
};

// Points of the crossing chart: NBIASX / 2 steps of eps on either side of 0.
enum { NBIASX = 41 };

// The crossing chart's points for one shape: eps from eps0 < 0 to eps1 > 0, where epseff is
// -5 and +5 delta0 (each state then holds 99 % of itself in one well, in the two-level
// picture), the levels e1, e2 there (NaN where they are refused), the right well's own level
// wr and the two-level splitting two; wl is the left well's own level and delta0 the
// splitting at eps = 0, known to 1e-4 of itself, tpts the tol the points' levels are bisected
// to. kref is zarnbiaslevels' at eps = 0; all but kref are NaN where it is not 0.
struct crosspts_t {
  int32_t kref;
  double delta0, wl, eps0, eps1, tpts;
  double eps[NBIASX], e1[NBIASX], e2[NBIASX], wr[NBIASX], two[NBIASX];
};

// Finds the two lowest levels of the biased well by bisection to tol (to the doubles' spacing
// for a tol of 0, below 0 or NaN). Returns lv->kref.
int zarnbiaslevels(double uu, double ww, double ss, double eps, double pi, double tol,
                   biaslev_t* lv);
// Makes the state of level e of the biased well. Returns 0, or -1 when e lies at or below both
// floors or at or above uu, where no state is made.
int zarnbiasstate(double uu, double ww, double ss, double eps, double pi, double e,
                  biasstate_t* st);
// Samples the state at x = i dx into right[i] and at x = -i dx into left[i], for i < n.
void zarnbiaswvfn(const biasstate_t* st, double dx, int32_t n, double* left, double* right);
// The start of a run and its transfer from the states of the two levels.
void zarnbiasstart(const biasstate_t st[2], biasstart_t* sp);
// The lowest level of one well of width ww between walls uu on the floor fl, by bisection to
// the doubles' spacing; NaN when it is no well (fl not below uu, ww or pi not above 0).
double zarnbiaswell(double uu, double ww, double pi, double fl);
// The eps at which the lowest levels of the two wells on their own (zarnbiaswell, floors 0 and
// eps) lie epseff apart, by bisection to the doubles' spacing; NaN where no eps below uu in size
// reaches it, or the shape is no well.
double zarnbiasfor(double uu, double ww, double pi, double epseff);
// The two-level picture at eps for the splitting delta0 at eps = 0.
void zarnbiastwo(double uu, double ww, double pi, double eps, double delta0, biastwo_t* tw);
// Fills the crossing chart's reach for the shape: kref, delta0 (its levels bisected to tol or
// finer, to 1e-4 of delta0), wl, eps0, eps1 and tpts; the points NaN. Returns cp->kref.
int zarnbiasreach(double uu, double ww, double ss, double pi, double tol, crosspts_t* cp);
// Fills the crossing chart's points over the reach zarnbiasreach put in cp; none where kref is
// not 0.
// NOTE: the points cost some forty times the reach (each a biased well bisected to tpts).
void zarnbiaspoints(double uu, double ww, double ss, double pi, crosspts_t* cp);
// Fills the crossing chart's reach and points for the shape (zarnbiasreach, zarnbiaspoints).
// Returns cp->kref.
int zarnbiascross(double uu, double ww, double ss, double pi, double tol, crosspts_t* cp);
