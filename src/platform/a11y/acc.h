// SPDX-License-Identifier: GPL-3.0-or-later
// acc.h: inside the accessibility part, what the focus order (focus.cpp), the tree of ATK
// objects (tree.cpp) and the bridge with the program's state (bridge.cpp) share.
#pragma once
#include <string>

#include "jsonread.h"

// The focus order: the menu bar's five commands, the four sliders, the lesson's choices, the
// switch of the charts and the speed's three buttons, then the picture.
enum {
  STOP_NONE = -1,
  STOP_S = 5,
  STOP_U,
  STOP_W,
  STOP_EPS,
  STOP_PRESET,
  STOP_UNITS,
  STOP_CHART,
  STOP_SLOWER,
  STOP_FASTER,
  STOP_FIT,
  STOP_PICTURE,
  NSTOP
};

// The program's state as the page reads it, taken when the program last waited: the handles
// (zarnpagestate's PAGESTATE), the lesson (PAGELESSON) and what is said (zarnpagesay).
struct accstate {
  jval st, les, say;
};
extern accstate acc;
// Reads acc anew.
void acc_read(void);

// The stop that has the focus, or STOP_NONE.
int focus_now(void);
// Gives the focus to the stop (STOP_NONE: to nothing); the ring and the tree follow.
void focus_set(int stop);
// The command identifier of stop (0 to 4), its mnemonic into *key.
int focus_command(int stop, char* key);
// Carries out what a click does on a stop: a command, a speed button, the switch of the charts, a
// choice of the lesson (for a preset or unit system, choice is its index in the list, -1 for the
// user's own well).
void focus_click(int stop, int choice);
// Moves a slider's handle to the value v, as the page's slider does, by the program's keys.
void focus_value(int stop, double v);
// The slider's value, range, step and value text, and whether it can move now.
void focus_slider(int stop, double* v, double* lo, double* hi, double* step, std::string* text,
                  bool* on);
// The stop's rectangle in window coordinates, in the program's pixels.
void focus_rect(int stop, int* l, int* t, int* r, int* b);

// The tree: made when the bridge starts; tree_focus follows the focus, tree_sync the state.
void tree_make(const char* title);
void tree_focus(int was, int now);
void tree_sync(void);
// Says a text (the program's Latin-1) as the page's live region says it.
void tree_say(const std::string& text);
void tree_free(void);
// The application object and its frame (null before tree_make).
struct _AtkObject* tree_root(void);
struct _AtkObject* tree_frame(void);
// The bridge is running: the tree is there to follow.
bool tree_live(void);
// The window's place on the screen, for the objects' extents.
void tree_origin(int* x, int* y);

// A text of the program (Latin-1, SUPMINUS) in UTF-8.
std::string utf8(const std::string& latin1);
