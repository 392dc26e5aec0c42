// SPDX-License-Identifier: GPL-3.0-or-later
// backend.h: what a back end gives the window layer, and what the layer takes from it. Exactly one
// back end is linked into a program: the SDL2 window (sdl/), the browser page (web/, built with
// emscripten) or the headless one (headless/, for the tests and the replay tool).
#pragma once
#include "gdi/gdi.h"

// --- provided by the back end ---

// Connects to the display; false, after one line on stderr, when there is none.
bool be_init(void);
// Opens the window with the title, w x h pixels in all (menu bar over client area).
void be_open(const char* title, int w, int h);
// Shows the frame now.
void be_show(const zsurface* frame);
// The display's refresh period in milliseconds (0: nothing waits for the display).
double be_refresh_ms(void);
// Sleeps until due_ms on the clock below, or until the display's next refresh where the back end
// is paced by the display (the browser).
void be_wait_refresh(double due_ms);
// Takes the system's pending events into the layer (through the user_ calls below); first waits
// for one: without end for a timeout of -1, not at all for 0, else at most that many milliseconds.
void be_pump(int timeout_ms);
// The back end's clock in milliseconds, from an arbitrary start.
double be_now_ms(void);
// The left button's state for a poll of the animation when the back end answers it itself
// (into s, true), else false: the layer's own state answers.
bool be_button(SHORT* s);
// Closes the window and the display.
void be_close(void);

// --- provided by the window layer, called by the back ends ---

// Height of the menu bar over the client area, and the client area's size, in pixels.
enum { MENU_H = 20, CLIENT_W = 1007, CLIENT_H = 690 };

// A left press, a release and a move at window coordinates in the program's pixels (the menu bar
// starts at y = 0; user_point gives them for a device pixel).
void user_press(int x, int y);
void user_release(int x, int y);
void user_move(int x, int y);
// Modifier keys held, as bits of the mods arguments below; ZMOD_REPEAT marks a key press that is
// the system's repeat of a held key.
enum { ZMOD_SHIFT = 1, ZMOD_CTRL = 2, ZMOD_ALT = 4, ZMOD_REPEAT = 8 };
// A key press, with its virtual-key code ('A' to 'Z', '0' to '9', VK_LEFT, VK_UP, VK_RIGHT,
// VK_DOWN, VK_ESCAPE, VK_F1, the OEM and keypad keys of winapi.h) and the modifiers held with it.
// With Alt, a letter that is a mnemonic of the menu bar chooses that command. The arrows repeat
// while held; every other key acts once per press (its repeats are dropped).
void user_key(int vk, int mods);
// The modifiers held now, whenever they change (the menu bar underlines its mnemonics while Alt
// is held).
void user_mods(int mods);
// The close box.
void user_close(void);
// The whole window's picture at device resolution: menu bar and client area.
const zsurface* user_frame(void);
// Shows the frame; a paced present first waits so that presents come at most once per refresh.
void user_present(bool paced);
// Makes the frame w x h device pixels (0 x 0: the picture's own size at the scale) with the
// picture at scale f (taken into 0.5 to 4): the menu bar along the whole top, the client area
// centred below it, black around it; both are drawn again at the new scale. The program keeps
// its own coordinates.
void user_layout(double f, int w, int h);
// The same, with the frame in the back end's own w x h pixels of that stride (the window's
// surface), which must stay until the next layout or user_reset.
void user_layout_in(double f, int w, int h, uint32_t* px, int stride);
// The frame's scale (1 until user_layout sets another).
double user_scale(void);
// The window coordinates, in the program's pixels, of the frame's device pixel (x, y), for the
// calls above: in the bar, or in the client area below it; a point beside the client area lies
// outside it (x below 0 or at CLIENT_W or more; y -1 between the bar and the client area).
void user_point(int x, int y, int* wx, int* wy);
// The frame's device pixel in the middle of the program's window pixel (x, y): user_point's way
// back, for scripted input at scales of 1 and more.
void user_device(int x, int y, int* dx, int* dy);
// The main window, or null while there is none.
HWND user_window(void);
// The left button's state from the events taken in so far; the pressed-since bit is cleared.
SHORT user_button_state(void);
// Forgets every class, window, message and button state (for tests that start the program again).
void user_reset(void);
