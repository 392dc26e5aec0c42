// SPDX-License-Identifier: GPL-3.0-or-later
// sdlwin.h: the parts of the SDL2 back end that its other files and the present benchmark use.
#pragma once
#include <SDL.h>

// Makes the next window present through SDL's renderer (a texture), as where the window surface
// cannot be had; for the benchmark that compares both ways.
void sdl_use_renderer(bool on);
// The window, or null while there is none; for the benchmark that sizes it.
SDL_Window* sdl_window(void);
// The name of the way the window presents: "surface", or the renderer's name.
const char* sdl_present_path(void);

// Makes SIGINT and SIGTERM requests to close: with thread set, a thread turns them into SDL_QUIT
// events, which wake SDL's wait for events; else the back end watches sig_fd() itself.
void sig_start(bool thread);
// The file to watch for signals while waiting, or -1 when the thread takes them.
int sig_fd(void);
// True when a signal has come since the last call (never when the thread takes them).
bool sig_taken(void);
// Gives the signals back to their defaults; no event is pushed after it.
void sig_stop(void);

// Watches the window's X11 connection, so that the window destroyed from outside, or the
// connection cut, is noticed instead of ending the program (nothing to do on Wayland).
void gone_watch(SDL_Window* win);
// Takes in an event of the window system's own (SDL_SYSWMEVENT).
void gone_event(const SDL_Event& e);
// True once the window has gone.
bool gone(void);
// Puts the error handlers in place, before SDL opens its connections to the display.
void gone_init(void);
// The shutdown has begun: from now on an X error no longer ends the program.
void gone_closing(void);

// Takes the window's X11 connection, to wait on it.
void wait_watch(SDL_Window* win);
// Waits on the X11 connection until an event is there, the file fd (when not -1) can be read,
// or timeout_ms (-1: no end) has passed; false when the window is not on X11.
bool x11_wait(int timeout_ms, int fd);

// The desktop's dots per inch from its X11 resources (Xft.dpi), or 0 when it sets none.
float x11_dpi(void);

// The frame the window manager will put around the window, which is not mapped yet: its left,
// right, top and bottom widths in pixels, waited for at most timeout_ms; false when there is no
// manager that tells it (or the window is not on X11).
bool x11_frame(SDL_Window* win, int timeout_ms, int* l, int* r, int* t, int* b);
// Lets the window manager place the window, which is not mapped yet, where it places others.
void x11_let_place(SDL_Window* win);
