// zarnunits.h: the unit systems the numbers can be shown in, the presets (a shipped parameter
// file with its unit system), and the speed of a run.
//
// The program computes in its own units whatever system is chosen; a system only changes what
// the readout, the charts' axes and the CSV header say.
#pragma once
#include <string>

#include "zarnwin.h"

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
// The unit system chosen: an index into unitsys, 0 for the program's own units.
extern int32_t kunits;

// The index of the unit system of that name, or -1.
int zarnunitfind(const char* name);
// The energy unit of system k in joules; 0 for the program's own units.
double zarneunit(int k);
// hbar / E_unit of system k in seconds: the time in which a state of energy 1 turns by one
// radian; 0 for the program's own units.
double zarntunit(int k);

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
// Sets the speed factor (clamped to SPEEDMIN..SPEEDMAX) from the frame on the window on (from
// the run's step istp when there is none), and shows the new period.
void zarnsetspeed(double f);
// Puts the phase back to the start of a run (Get and Reset rewind it), keeping the factor.
void zarnspeedzero(void);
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
// Puts the unit system, the preset and the speed back as they are at start.
void zarnlessonzero(void);
