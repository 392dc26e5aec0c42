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

// Turns SIGINT and SIGTERM into SDL_QUIT events, which also wake a wait for events.
void sig_start(void);
// Gives the signals back to their defaults and ends the thread that turns them into events.
void sig_stop(void);

// Watches the window's X11 connection, so that the window destroyed from outside, or the
// connection cut, is noticed instead of ending the program (nothing to do on Wayland).
void gone_watch(SDL_Window* win);
// Takes in an event of the window system's own (SDL_SYSWMEVENT).
void gone_event(const SDL_Event& e);
// True once the window has gone.
bool gone(void);

// The desktop's dots per inch from its X11 resources (Xft.dpi), or 0 when it sets none.
float x11_dpi(void);
