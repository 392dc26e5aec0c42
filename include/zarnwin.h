// SPDX-License-Identifier: GPL-3.0-or-later
// zarnwin.h: the drawing objects shared by the plots and the shell, and their routines.
#pragma once
#include "winapi.h"
#include "zarnmenu.h"
#include "zarnmodel.h"

// Pens 0 to 5 in the colours clrref[0..5], the pen of the splitting's law, the two fonts of the
// plots, the smaller font of the readout, and the one device context of the main window; made at
// window creation, released at shutdown.
struct drawobj_t {
  HPEN pen[6], law;
  HFONT arial, symbol, small;
  HDC hdc;
};

extern drawobj_t drawobj;
// The colour of the splitting's law on the splitting chart: none of the file's roles has it.
inline constexpr COLORREF LAWCLR = 0xFF40FF;
extern HWND hwndmain; // the main window

// The picture's fixed areas in client pixels. The bands are what each drawing erases before it
// draws (a point lies in one when left <= x < right, top <= y < bottom); the charts' boxes give
// the columns of their first and last point and the rows of their top and bottom value.
enum {
  APLOT,   // the stationary plot
  AFRAME,  // the density frame
  APANEL,  // the Re/Im panel, which keeps its curves inside it
  AREAD,   // the readout
  ATUNNEL, // the tunnelling chart with its labels
  ASPLIT,  // the splitting chart with its labels
  BTUNNEL, // the tunnelling chart's box: share 1 at the top, 0 at the bottom
  BSPLIT,  // the splitting chart's box
  NAREA
};
inline constexpr RECT zarnarea[NAREA] = {
    {0, 0, 800, 600},      // APLOT
    {0, 400, 800, 615},    // AFRAME
    {0, 136, 800, 376},    // APANEL
    {0, 620, 1007, 690},   // AREAD
    {800, 400, 1000, 600}, // ATUNNEL
    {800, 40, 1007, 400},  // ASPLIT
    {850, 436, 996, 580},  // BTUNNEL
    {850, 62, 996, 346},   // BSPLIT
};

// Erases one of the picture's fixed areas (zarnarea) to black.
inline void zarnerase(int a) {
  const RECT& r = zarnarea[a];
  PatBlt(drawobj.hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, BLACKNESS);
}

// --- plot (src/plot) ---

// Left and right ends of every axis and curve: ix0p -/+ (n - 1) * dxp, the column ix0p when the
// grid is empty.
void zarnends(int32_t* xl, int32_t* xr);
// Computes the handle boxes of the shape being solved: box1 of the width handle, box2 of the
// height handle.
void zarnbox(double uu, double ww, double ss, RECT* box1, RECT* box2);
// Erases the plot area and draws the solution's potential, levels, wave functions, squares,
// labels and the handle boxes box1 and box2.
void zarnplot(const eigsol_t* sol, const RECT* box1, const RECT* box2);
// True when the solution's E1 and E2 would be drawn fewer than two device pixels apart (the
// same or adjacent rows at scale 1) while both are found and their splitting is known.
bool zarnmagnifies(const eigsol_t* sol);
// Where zarnmagnifies, draws the magnifier of the level picture: a box by the left well, with a
// cone to the levels, in which E1 and E2 are spread apart by a factor of 1, 2 or 5 times a power
// of ten, written beside them with the splitting; notes the factor in readout.magnify.
void zarnmagnify(const eigsol_t* sol);
// After a change of the device's scale: where the magnifier would now come or go, draws the
// stationary plot again, with the frame and the panel on the window over it.
void zarnrescale(void);
// Draws the density frame of the animation step step.
void zarnpsq(int32_t step);
// Draws the Re/Im panel of the animation step step.
void zarnpri(int32_t step);

// A row of the list of keys: the keys, and what they do.
struct keyrow_t {
  const char* keys;
  const char* what;
};
// The program's keys besides the menu's commands (whose letters the menu resource gives), from
// which both zarn --help and the list the window shows over the picture are made.
enum { NKEYS = 15 };
extern const keyrow_t zarnkeys[NKEYS];
// What a run does with the keys, in two lines under the list.
extern const char* const zarnrunkeys[2];
// Draws the list of keys in a dark box over the middle of the picture: the menu's commands with
// their Alt+letter, then zarnkeys, then zarnrunkeys.
void zarnkeylist(void);

// --- shell (src/shell) ---

// Takes the program's options (argv[1..argc-1]): -1 to go on and open the window, else the
// status to exit with, 0 after --help or --version, 2 after a line on stderr about a wrong one.
int zarnopts(int argc, char** argv);
// Prints a row of a command's help on stdout: head after two blanks, then text from column col
// (after a blank at least), its words wrapped so that no line runs past width, each line after
// the first from col.
void zarnhelprow(const char* head, const char* text, int col, int width);

// "Get E and PSI": restores the file's shape, solves it and rewinds the run.
void zarnget(void);
// One solve-and-draw cycle for the shape: the model's solution, then the handle boxes, the
// stationary plot, the splitting chart and the readout.
void zarneps(double uu, double ww, double ss);
// The main window procedure.
LRESULT zarnmn(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Handles a left press: selects the handle under the pointer. Returns 0.
LRESULT zarnpress(LPARAM lp);
// Handles a move: with the left button down, makes a drag step of the selected handle.
LRESULT zarnmove(WPARAM wp, LPARAM lp);
// Handles [ and ] (VK_OEM_4, VK_OEM_6): the well width w one pixel's worth narrower or wider,
// ten with Shift, s as it is, solved and drawn as a drag step is; the width stays at least a
// pixel, and does not grow once the outer walls reach the width handle's right clamp. Nothing
// before the first solve. False for other keys.
bool zarnwkey(WPARAM vk, bool shift);
// Handles an arrow key as a drag of a handle by one pixel, ten with Shift: Left and Right move
// the width handle, Up and Down the height handle, from where the shape puts them. Nothing before
// the first solve. False for other keys.
bool zarnarrow(WPARAM vk, bool shift);
// Puts every record of the program back as it is at start, zeroed, with the trace closed; the
// drawing objects, which live with the window, are left alone. For the tests, the fuzz target and
// zarnshot, which start the program more than once in one process.
void zarnrestart(void);
// Releases the drawing objects, closes the trace and posts the quit message. Returns 0.
LRESULT zarnquit(void);
// The delay between two frames of a run: ndel (ndel - 1) / 2 times 10 microseconds by the
// clock, none for ndel <= 1. It waits for input, and at each input polls as a step of the run
// does; 1 when that poll ends the run, else 0 once the time is up.
int zarndel(int32_t ndel);

// --- readout, tunnelling chart and export (src/plot/readout.cpp, src/shell/export.cpp) ---

// What the readout shows besides the solution (zarnmodel.h): whether a solve has drawn the plot,
// and a note on the last export (the file written, or why it could not be); the text of the
// band's three lines as drawn, and the points of the splitting chart as drawn, for whoever shows
// them in another form.
struct readout_t {
  int32_t ksolved; // 1 once a solve has drawn the plot
  char note[256];
  int32_t kchart;           // 1 once the tunnelling chart has a point since the last solve
  int32_t ixchart, iychart; // its last point
  char band[3][420];        // the band's lines, each the texts written on it left to right
  double splitss[NSPLIT];   // the splitting chart's half-widths
  double splitde[NSPLIT];   // E2 - E1 where the chart draws it exact, NaN elsewhere
  double splitdu[NSPLIT];   // its uncertainty there
  double splitub[NSPLIT];   // where the chart draws a bound instead, the bound E2 - E1 lies below
  double splitlaw[NSPLIT];  // and the law's splitting at each
  char splitsay[2][120];    // the lines under the splitting chart, as drawn
  double magnify;           // the level picture's magnifier's factor, 0 where there is none
  int32_t kcross;           // 1 while the crossing chart stands in the splitting chart's place
  int32_t kchose;           // 1 when the key C chose the chart in that place
  int32_t kbiased;          // 1 when that place was last drawn for a biased well
  double crosslo, crosshi;  // the crossing chart's energies at its bottom and top rows
  char crosssay[2][120];    // the lines under the crossing chart, as drawn
};
extern readout_t readout;

// The readout's measured period beside the predicted one, "T measured 216.1 +/- 0.2 steps,
// predicted 215.6   " (in a physical system in its time unit, "T measured 131.7 +/- 0.9 fs,
// predicted 131.72 fs   "), once two crossings have passed and a period is predicted, its
// range holding the true period; 1 then, and the text stands in place of T. Where the frames
// cannot follow the motion, why and what to do instead ("too fast to follow: ..."), and 0, as
// with an empty text before two crossings.
int zarnmeastext(char* s, size_t len);
// The readout's transfer of the biased well: the largest share in the left well measured from the
// run, as the range that holds the true one (zarntransrange) once it is known, beside the exact
// prediction from the two states and the two-level one: "transfer 76.1..76.4% (exact 76.2%,
// two-level 76.0%)   ", before it "transfer exact 76.2%, two-level 76.0%   ".
void zarntranstext(char* s, size_t len);

// Erases the band below the animation and writes the shape, both energies, their difference and
// the tunnelling period; while a frame is on the window also its step and the share of its
// density in the left well; then a warning for a state whose search interval held no level, and
// the export note.
void zarnread(void);
// Prints the predicted period in steps at the run's speed: to the step where that holds its
// range, else with it ("t +/- dt", or "lo..hi" where far from symmetric); "-" where there is no
// period. 1 when printed with its range, 0 without, -1 for "-".
int zarnsteptext(char* buf, size_t len);
// The readout's "dE = ... T = ..." with the digits the search supports: with their uncertainty
// once T is not known to the step (T as its range "lo..hi" where that is far from symmetric),
// and "dE < ...   T = -" when dE is not above its uncertainty.
void zarndetext(char* s, size_t len);
// The notes on the levels after a solve, joined: where a level was found when not in the file's
// interval, a tolerance too coarse for the splitting, a level within its uncertainty of U; empty
// when there is nothing to say.
void zarnnotes(char* s, size_t len);
// The note on a well wider than the picture (its outer walls beyond the axes' ends, or no room
// for the width handle to move), naming the scale to lower; empty when it fits.
void zarnwide(char* s, size_t len);
// The reader's and the trace's failures and what the file leaves black, joined, into s; empty
// when there is none of them.
void zarnwarns(char* s, size_t len);
// The colour of notes: the axes' colour, grey when the file does not give it.
COLORREF zarnnotecolor(void);
// The contrast against black (WCAG 2's ratio of luminances) that the numbers a class must read
// from the back of a room keep: the enhanced level, 7:1.
inline constexpr double NUMCONTRAST = 7;
// The colour of the numbers a class must read (the readout's dE and T, the texts in the
// splitting chart and the law's lines under it): the first of the file's colours of the
// potential, the axes, the real and the imaginary part whose contrast against black is at least
// NUMCONTRAST, else white.
COLORREF zarnnumcolor(void);
// Adds the frame on the window to the tunnelling chart; the first frame after a solve starts anew.
void zarnchart(void);
// Writes text in the small font and the colour c with its left end at x, or its right end when
// right is set, the top of its cell at y; returns the x just right of the text;
// text whose top is in the band below the animation (y 620 to 679) is added to its line in
// readout.band.
int32_t zarntext(int32_t x, int32_t y, COLORREF c, const char* text, bool right);
// Width of the first n characters of text in the small font.
int32_t zarnwidth(const char* text, size_t n);
// Clears the tunnelling chart to its axes and makes the next frame start it anew (every solve
// calls it).
void zarnchartnew(void);
// Marks a crossing of one half at step t (fractional) on the tunnelling chart.
void zarnchcross(double t);
// Draws the chart of the points sp (zarnsplitpts) of the splitting E2 - E1 against the barrier
// half-width on a logarithmic scale, joined where they are known to within a pixel and a caret
// at the bound where they are not, the law dashed over them with a legend, and a mark at the
// shape's s; below, the last solve's splitting against the law at s, and the widening of the
// barrier that halves the splitting.
void zarnsplitchart(const splitpts_t* sp, double ss);
// Forgets the splitting chart's points and lines as drawn (NaN and empty): none is on the window.
void zarnsplitnone(void);
// Prints the size of the share v of a whole, known to within u, as a percentage with two
// significant digits, or to the place of u when that is coarser; when v is not larger than u,
// "within b%" with b the bound above |v| + u that the true share keeps below.
const char* zarnpct(char* buf, size_t len, double v, double u);
// Draws the line from (xa, ya) to (xb, yb) in the pen, in dashes of 5 pixels 3 apart.
void zarndash(HPEN pen, double xa, double ya, double xb, double yb);
// Draws the chart of the crossing points cp (zarnbiascross) in the splitting chart's place: E1
// and E2 against the bias, the two-level levels dashed over them, the two wells' own levels as
// thin grey lines that cross, and a mark at the bias eps; below, the splitting at eps against
// the two-level one.
void zarncrosschart(const crosspts_t* cp, double eps);
// Draws the chart that stands in the splitting chart's place, the splitting chart or the
// crossing chart: a bias (the last solve's eps not 0) brings the crossing chart up, and the end
// of the bias takes it away again unless the key C chose it; the key's choice holds meanwhile.
void zarnsidechart(void);
// The key C: the other of the two charts in that place, chosen by the key.
void zarnsidekey(void);
// Writes the client area as zarn-NNN.png and notes it in the readout.
void zarnsave(void);
// Writes the samples of both states as zarn-NNN.csv and notes it in the readout.
void zarndata(void);
// Handles a key: P shows or hides the Re/Im panel, S and D export, C switches the charts right of
// the plot, the arrows drag the handles, [ and ] change the well width, ? and F1 show the list
// of keys. False for other keys.
bool zarnkey(WPARAM vk);
// True for the keys that show the list of keys: ? (the key of / and ?, with Shift or without)
// and F1.
bool zarnlistkey(WPARAM vk);
// Closes the list of keys when it is shown: the picture under it is put back exactly as it was.
// False when no list was shown.
bool zarnlistclose(void);
