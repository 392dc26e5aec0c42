// SPDX-License-Identifier: GPL-3.0-or-later
// a11y.h: the real window for everyone: a focus order over the menu bar's commands, the three
// sliders, the lesson's controls and the picture, with a ring drawn where the focus is; and,
// where an accessibility bus answers, the window read and operated through AT-SPI (ATK and its
// bridge, no toolkit). What the SDL2 back end calls. Built only with ZARN_A11Y; without it every
// call does nothing.
#pragma once
#include <poll.h>

#include <SDL.h>

#include "gdi/gdi.h"

#ifdef ZARN_A11Y

// Starts the focus order for the window just shown, and the accessibility tree with the bridge
// when the window is on X11 and an accessibility bus answers; quiet when none does.
void a11y_open(SDL_Window* win, const char* title);
// Takes a key press (virtual-key code, the layer's modifier bits) before the layer: Tab and
// Shift+Tab move the focus, and a focused control takes its keys; false for a key the layer is
// to take as it always has.
bool a11y_key(int vk, int mods);
// Draws the focus ring into the frame just before it is shown (on), and puts back what it
// covered just after (off).
void a11y_ring(const zsurface* frame, bool on);
// The program waits for input: the tree follows the program's state and says what changed.
void a11y_idle(void);
// A frame of a run is being shown.
void a11y_running(void);
// Adds the accessibility's files to poll (at most max, after the n already in p) and lowers
// *timeout_ms to when its next timer is due; the count of files added.
int a11y_prepare(pollfd* p, int n, int max, int* timeout_ms);
// Serves what the poll found (the files from index n on) and the timers due.
void a11y_check(pollfd* p, int n, int count);
// Serves what is pending without waiting (the polls of a run).
void a11y_pump(void);
// Ends the bridge and forgets the tree.
void a11y_close(void);

#else

inline void a11y_open(SDL_Window*, const char*) {}
inline bool a11y_key(int, int) {
  return false;
}
inline void a11y_ring(const zsurface*, bool) {}
inline void a11y_idle(void) {}
inline void a11y_running(void) {}
inline int a11y_prepare(pollfd*, int, int, int*) {
  return 0;
}
inline void a11y_check(pollfd*, int, int) {}
inline void a11y_pump(void) {}
inline void a11y_close(void) {}

#endif
