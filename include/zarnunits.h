// SPDX-License-Identifier: GPL-3.0-or-later
// zarnunits.h: how the numbers are printed, in the unit system chosen, the presets (a shipped
// parameter file with its unit system), and the keys of the speed of a run.
//
// The program computes in its own units whatever system is chosen (the table is the model's,
// zarnmodel.h); a system only changes what the readout, the charts' axes and the CSV header say.
#pragma once
#include <string>

#include "zarnwin.h"

// The unit system chosen: an index into unitsys, 0 for the program's own units.
extern int32_t kunits;

// --- the printers (src/plot/numbers.cpp) ---

// Prints v with prec decimals, or with 4 significant digits once it is too large for that to
// fit the line; returns buf.
const char* zarnnum(char* buf, size_t len, double v, int prec);
// Prints a value known to within u to the place of u's leading digit (the last digit printed is
// the first uncertain one), rounded to the nearest; returns buf.
const char* zarnknown(char* buf, size_t len, double v, double u);
// Prints "v +/- u" with u to sig significant digits but to no place below 10^pmin, rounded up,
// and v to the same place, so that the printed range holds all of [v - u, v + u]; returns buf.
const char* zarnpm(char* buf, size_t len, double v, double u, int sig, int pmin);
// Prints the range "lo..hi" with each end to sig significant digits, lo rounded down and hi up,
// so that the printed range holds [lo, hi]; returns buf.
const char* zarnspan(char* buf, size_t len, double lo, double hi, int sig);
// Prints the least number at the place of u's leading digit that lies above d + u: a bound of
// a splitting d known to within u; returns buf.
const char* zarnbelow(char* buf, size_t len, double d, double u);

// The symbol of the wavenumber: cm^-1 with a raised minus and one.
inline constexpr const char* CM1 = "cm" SUPMINUS "\xB9";
// A unit of a scale: how many of the quantity's base unit (J, s or Hz) it holds, and its symbol.
struct scale_t {
  double per;
  const char* sym;
};
// The unit an energy of e joules is shown in: cm^-1 for ammonia, else eV from 0.1 eV up and meV
// below ("0.9401 eV" reads better than "940.1 meV").
scale_t zarnescale(double e);
// The unit a time of t seconds is shown in, fs to s.
scale_t zarntscale(double t);
// The unit a frequency of f Hz is shown in, Hz to THz.
scale_t zarnfscale(double f);
// Prints v, known to within u, in the unit sc with its symbol, as the readout prints its
// numbers: with sig > 0 as "v +/- u" (u to sig digits, rounded up), else to the place of u's
// leading digit, or to four significant digits when u is 0 (a value given, not found).
const char* zarnin(char* buf, size_t len, double v, double u, int sig, scale_t sc);
// Prints an energy e, with its uncertainty u, both in the program's units, in the chosen
// system's units with their symbol, as the readout prints its numbers: to the place of u's
// leading digit ("31.3965 meV", "0.7962157 cm^-1"; to four significant digits when u is 0), or
// with sig > 0 as "e +/- u" with u to sig digits, rounded up ("4.37 +/- 0.12 meV").
const char* zarnshowe(char* buf, size_t len, double e, double u, int sig);
// The factor that turns an energy e of the program's units into the unit zarnshowe shows it in,
// and that unit's symbol: 1 and "" in the program's own units.
double zarneshown(double e, const char** sym);
// Prints the energies lo..hi, in the program's units, in the chosen system's units with their
// symbol ("19.16..21.4 meV"; "1.5..2" in the program's own): each end to four significant
// digits, lo rounded down and hi up, so that the printed range holds [lo, hi], with no zeros
// ending its decimals.
const char* zarnshowspan(char* buf, size_t len, double lo, double hi);
// Prints a time of t seconds, uncertain by u, in fs, ps, ns, us, ms or s, as zarnshowe does.
const char* zarnshowt(char* buf, size_t len, double t, double u, int sig);
// Prints a length x in the program's units in the chosen system's length symbol.
const char* zarnshowl(char* buf, size_t len, double x);
// The readout's shape in the chosen physical system, after what it is: the preset shown, or the
// parameter file's well, and the system unless it is the preset's ("ammonia preset   U = 1158
// cm^-1  w = ...   ", "file's well in electron units   U = 0.9401 eV  w = ...   ").
void zarnushape(char* s, size_t len);
// The readout's dE (also as a frequency) and T (as a time and in steps) in the chosen physical
// system, with the digits and ranges the program's units give them; "dE < ...   T = -" when dE
// is not above its uncertainty.
void zarnudetext(char* s, size_t len);
// The time elapsed at the frame on the window, "t = 146.0 fs   ".
void zarnustep(char* s, size_t len);
// For a period of t steps at the run's speed: the time of one step in the unit the period is
// shown in, and that unit's symbol.
double zarnstepunit(double t, const char** sym);
// The readout's note of the speed factor after a times sign (\xD7): "speed x4   ", "speed
// x1/64   " below 1 for a power of two, "speed x4.45   " for a fitted one; empty at speed 1.
void zarnspeedtext(char* s, size_t len);
// The energy shown on the splitting chart's axis per energy unit of the program, and the axis'
// symbol: 1 and "" in the program's own units.
double zarnchartunit(const char** sym);
// Writes the CSV header's line on the unit system; nothing in the program's own units. The
// result of fprintf.
int zarnunithead(FILE* f);

// Sets the speed factor (clamped to SPEEDMIN..SPEEDMAX) from the frame on the window on (from
// the run's step istp when there is none), and shows the new period.
void zarnsetspeed(double f);
// The speed keys, which act during a run too: + and = double the factor, - halves it, F fits it
// so that one predicted period lasts 4 s at 60 frames a second. False for other keys.
bool zarnspeedkey(WPARAM vk);

// The index of the preset of that name (electron, gaas, ammonia), or -1.
int zarnpresetfind(const char* name);
// The name of preset i, nullptr past the last; and the index of the preset chosen last, -1 for
// none (the user's own well).
const char* zarnpresetname(int i);
int zarnpresetnow(void);
// The unit system preset i is shown in, an index into unitsys; -1 past the last preset.
int zarnpresetunits(int i);
// The names of the presets, or with units those of the unit systems, in their order, the last
// after last and the others after a comma: "electron, gaas or ammonia" for last " or ".
std::string zarnnames(bool units, const char* last);
// Reads the preset's parameter file (datfil/NAME.beg), chooses its unit system and solves it as
// Get does. Before the window exists (the command line) it reads the file, and the window's
// creation reads it again and solves it. -1 for an unknown name, -2 when the file could not be
// read whole: the program then keeps what it had, and the readout says why.
int zarnsetpreset(const char* name);
// Chooses the unit system of that name and shows the numbers in it. -1 for an unknown name.
int zarnsetunits(const char* name);
// The preset and unit keys: N chooses the next preset, and after the last the user's own well
// (datfil/zarn.beg read again: as the user left it, shape and unit system, where the file is as
// it was when a preset replaced it; else the edited file's well, in the unit system chosen last
// with U or by name, or the program's own), Shift+N the one before; U the next unit system,
// Shift+U the one before. False for other keys.
bool zarnlessonkey(WPARAM vk, bool shift);
// The window's creation: a preset chosen before the window existed is read again (over
// datfil/zarn.beg, which the start reads meanwhile) and solved, in the unit system chosen last.
void zarnpresetopen(void);
// Puts the unit system and the preset back as they are at start.
void zarnlessonzero(void);
