// SPDX-License-Identifier: GPL-3.0-or-later
// sdl.cpp: the real window through SDL2: the layer's frame shown through the window surface (X11
// shared memory, no GL), pixel for pixel: the layer draws it at the scale that fits the window
// (fit.cpp) whenever the window's size changes; the system's events turned into the layer's
// input, and presents paced to the display's refresh during the animation's button polls.
// Implements: pacing (the display's refresh rate, 60 when unknown), key repeat (the system's,
// marked for the layer, which keeps it for the arrows), close (the close box, signals, a display
// that has gone), scale (the desktop's at the start, then the largest that fits the window).
// Leaves out: the mouse's other buttons and wheel, text input, more than one window.
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <time.h>

#include "a11y/a11y.h"
#include "backend.h"
#include "fit.h"
#include "sdl/sdlwin.h"

namespace {

SDL_Window* win;
// Only where the window has no surface: SDL's renderer with one streaming texture.
SDL_Renderer* ren;
SDL_Texture* tex;
bool want_ren;                  // the next window presents through the renderer
bool told;                      // the layer has been told that the window has gone
double period_ms = 1000.0 / 60; // the display's refresh period
bool ldown;                     // the left button is down, as the events have told

// Tells why the window cannot be had, and ends the program.
[[noreturn]] void fail(const char* what) {
  fprintf(stderr, "zarn: cannot %s (SDL: %s)\n", what, SDL_GetError());
  exit(1);
}

// The layer's modifier bits of SDL's.
int mods_of(Uint16 m) {
  return (m & KMOD_SHIFT ? ZMOD_SHIFT : 0) | (m & KMOD_CTRL ? ZMOD_CTRL : 0) |
         (m & KMOD_ALT ? ZMOD_ALT : 0);
}

// The virtual-key code of a key the program knows, or 0.
int vk_of(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  switch (k) {
  case SDLK_LEFT:
    return VK_LEFT;
  case SDLK_RIGHT:
    return VK_RIGHT;
  case SDLK_UP:
    return VK_UP;
  case SDLK_DOWN:
    return VK_DOWN;
  case SDLK_ESCAPE:
    return VK_ESCAPE;
  case SDLK_LEFTBRACKET:
    return VK_OEM_4;
  case SDLK_RIGHTBRACKET:
    return VK_OEM_6;
  case SDLK_EQUALS:
  case SDLK_PLUS:
    return VK_OEM_PLUS;
  case SDLK_MINUS:
    return VK_OEM_MINUS;
  case SDLK_KP_PLUS:
    return VK_ADD;
  case SDLK_KP_MINUS:
    return VK_SUBTRACT;
  case SDLK_SLASH:
  case SDLK_QUESTION:
    return VK_OEM_2;
  case SDLK_F1:
    return VK_F1;
  case SDLK_TAB:
    return VK_TAB;
  case SDLK_RETURN:
  case SDLK_KP_ENTER:
    return VK_RETURN;
  case SDLK_SPACE:
    return VK_SPACE;
  case SDLK_PAGEUP:
    return VK_PRIOR;
  case SDLK_PAGEDOWN:
    return VK_NEXT;
  case SDLK_HOME:
    return VK_HOME;
  case SDLK_END:
    return VK_END;
  default:
    return 0;
  }
}

// The program's window pixel under a window position.
SDL_Point at(int x, int y) {
  SDL_Point p;
  user_point(x, y, &p.x, &p.y);
  return p;
}

// Hands a mouse event to the layer, at frame pixels.
void mouse(const SDL_Event& e) {
  if (e.type == SDL_MOUSEMOTION) {
    SDL_Point p = at(e.motion.x, e.motion.y);
    // A release lost to the system (a grab taken away) shows in the state of the next move.
    if (ldown && !(e.motion.state & SDL_BUTTON_LMASK)) {
      user_release(p.x, p.y);
      ldown = false;
    }
    user_move(p.x, p.y);
    return;
  }
  if (e.button.button != SDL_BUTTON_LEFT) return;
  SDL_Point p = at(e.button.x, e.button.y);
  ldown = e.type == SDL_MOUSEBUTTONDOWN;
  if (ldown)
    user_press(p.x, p.y);
  else
    user_release(p.x, p.y);
}

// True for the keys that only the focus order takes (Tab, Enter, Space, Page Up and Down, Home,
// End): the program has never had them.
bool focus_only(int vk) {
  return vk == VK_TAB || vk == VK_RETURN || vk == VK_SPACE ||
         (vk >= (int)VK_PRIOR && vk <= (int)VK_HOME);
}

// Hands a key event to the focus order, then the layer.
void key(const SDL_Event& e) {
  int mods = mods_of(e.key.keysym.mod);
  if (e.key.keysym.sym == SDLK_LALT || e.key.keysym.sym == SDLK_RALT)
    mods = e.type == SDL_KEYDOWN ? mods | ZMOD_ALT : mods & ~ZMOD_ALT;
  user_mods(mods);
  int vk = vk_of(e.key.keysym.sym);
  if (e.type != SDL_KEYDOWN || !vk) return;
  mods |= e.key.repeat ? ZMOD_REPEAT : 0;
  if (!a11y_key(vk, mods) && !focus_only(vk)) user_key(vk, mods);
}

// Hands one system event to the layer.
void handle(const SDL_Event& e) {
  switch (e.type) {
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
  case SDL_MOUSEMOTION:
    mouse(e);
    break;
  case SDL_KEYDOWN:
  case SDL_KEYUP:
    key(e);
    break;
  case SDL_QUIT:
    user_close();
    break;
  case SDL_SYSWMEVENT:
    gone_event(e);
    break;
  case SDL_WINDOWEVENT:
    switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      user_close();
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      user_present(false);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      user_move(-1, -1);
      break;
    }
    break;
  }
}

// The frame for a window of w x h pixels: laid out anew at the scale that fits when the window's
// size has changed since.
const zsurface* frame_for(int w, int h) {
  const zsurface* f = user_frame();
  if (f->w != w || f->h != h) {
    user_layout(fit_scale(w, h, CLIENT_W, MENU_H, CLIENT_H), w, h);
    f = user_frame();
  }
  return f;
}

// Shows the frame through the window surface. Where the surface holds the frame's own pixel
// format (XRGB, as X11 gives at 24 bits and gives SDL's surface at 16), the frame lies in the
// surface itself and is drawn there again whenever the surface changes (the window resized);
// else the frame is converted into it by SDL's blit, which also makes the pixels opaque on a
// surface with alpha.
void present_surface() {
  SDL_Surface* s = SDL_GetWindowSurface(win);
  if (!s) return;
  if (s->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(s)) {
    // A frame of the surface's size (the one the window opened with) keeps its scale.
    const zsurface* f = user_frame();
    bool same = f->w == s->w && f->h == s->h;
    if (f->px != s->pixels || !same)
      user_layout_in(same ? user_scale() : fit_scale(s->w, s->h, CLIENT_W, MENU_H, CLIENT_H), s->w,
                     s->h, (uint32_t*)s->pixels, s->pitch / 4);
    a11y_ring(user_frame(), true);
    SDL_UpdateWindowSurface(win);
    a11y_ring(user_frame(), false);
    return;
  }
  const zsurface* frame = frame_for(s->w, s->h);
  a11y_ring(frame, true);
  if (SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
          frame->px, frame->w, frame->h, 32, frame->stride * 4, SDL_PIXELFORMAT_RGB888)) {
    SDL_BlitSurface(view, nullptr, s, nullptr);
    SDL_FreeSurface(view);
  }
  a11y_ring(frame, false);
  SDL_UpdateWindowSurface(win);
}

// The renderer's texture of w x h pixels.
void open_texture(int w, int h) {
  tex = SDL_CreateTexture(ren, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!tex) fail("make the window's picture");
}

// Shows the frame through the renderer: the texture, made anew for a new size, copied as it is.
void present_renderer() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(ren, &w, &h);
  const zsurface* frame = frame_for(w, h);
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  if (tw != frame->w || th != frame->h) {
    SDL_DestroyTexture(tex);
    open_texture(frame->w, frame->h);
  }
  a11y_ring(frame, true);
  SDL_UpdateTexture(tex, nullptr, frame->px, frame->stride * 4);
  a11y_ring(frame, false);
  SDL_RenderCopy(ren, tex, nullptr, nullptr);
  SDL_RenderPresent(ren);
}

// The desktop's scale. Only on X11: a Wayland compositor enlarges the window of a program like
// this one itself.
double desktop_scale() {
  if (strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return 1;
  return fit_desktop_scale(getenv("GDK_SCALE"), x11_dpi());
}

// The window's size at scale k: the menu bar over the client area, each edge rounded.
SDL_Point size_at(double k) {
  return SDL_Point{(int)gdi_dev(k, CLIENT_W), (int)(gdi_dev(k, MENU_H) + gdi_dev(k, CLIENT_H))};
}

} // namespace

// Makes the next window present through the renderer.
void sdl_use_renderer(bool on) {
  want_ren = on;
}

// The window.
SDL_Window* sdl_window(void) {
  return win;
}

// "surface", or the renderer's name.
const char* sdl_present_path(void) {
  SDL_RendererInfo info;
  if (!ren) return "surface";
  return SDL_GetRendererInfo(ren, &info) == 0 ? info.name : "renderer";
}

// Connects to an X11 or Wayland display, never to SDL's invisible offscreen one; signals become
// close requests.
// NOTE: Wayland is tried only where a session could have one (WAYLAND_DISPLAY or XDG_RUNTIME_DIR
// set): without either, its library prints a line of its own on stderr.
bool be_init(void) {
  std::string why;
  bool wayland = getenv("WAYLAND_DISPLAY") || getenv("XDG_RUNTIME_DIR");
  // The window surface in plain memory, never through a GL texture; our own signal handlers.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  gone_init();
  for (const char* driver : {"x11", "wayland"}) {
    if (driver[0] == 'w' && !wayland) continue;
    if (SDL_VideoInit(driver) == 0) {
      // On X11 the back end waits on the connection and the signals itself (x11wait.cpp).
      sig_start(driver[0] == 'w');
      return true;
    }
    why += std::string(why.empty() ? "" : "; ") + SDL_GetError();
  }
  fprintf(stderr,
          "zarn: no display to open the window on (SDL: %s); run it in a desktop session, or "
          "under xvfb-run: xvfb-run build/zarn\n",
          why.c_str());
  return false;
}

// Opens the resizable window with the picture at the desktop's scale, as far as the screen's
// usable area (without the desktop's panels) holds the window with the frame the window manager
// puts around it, and no smaller than the picture at the smallest scale. The window manager
// places it; without one it opens at the top-left of the screen. Reads the display's refresh
// rate (60 when unknown).
// NOTE: the renderer is only the fallback where SDL has no window surface for the video driver
// (SDL2's Wayland driver has none without GL): on a machine without a GPU a GL renderer loads a
// software GL that costs ten times the memory and start-up time of the surface.
void be_open(const char* title, int, int) {
  double desk = desktop_scale();
  SDL_Point sz = size_at(desk);
  win = SDL_CreateWindow(title, 0, 0, sz.x, sz.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!win) fail("open the window");
  SDL_Rect usable{0, 0, 0, 0};
  SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(win), &usable);
  int l = 0, r = 0, t = 0, b = 0;
  x11_frame(win, 500, &l, &r, &t, &b);
  double k = fit_open_scale(desk, usable.w - l - r, usable.h - t - b, CLIENT_W, MENU_H, CLIENT_H);
  sz = size_at(k);
  SDL_SetWindowSize(win, sz.x, sz.y);
  SDL_SetWindowMinimumSize(win, size_at(FIT_MIN).x, size_at(FIT_MIN).y);
  x11_let_place(win);
  SDL_ShowWindow(win);
  user_layout(k, sz.x, sz.y);
  if (want_ren || !SDL_GetWindowSurface(win)) {
    ren = SDL_CreateRenderer(win, -1, 0);
    if (!ren) fail("draw into the window");
    open_texture(sz.x, sz.y);
  }
  gone_watch(win);
  wait_watch(win);
  told = false;
  SDL_DisplayMode mode;
  int rate = 60;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(win), &mode) == 0 &&
      mode.refresh_rate > 0)
    rate = mode.refresh_rate;
  period_ms = 1000.0 / rate;
  a11y_open(win, title);
}

// Shows the frame, laid out for the window's size; nothing once the window has gone.
// NOTE: the layer has one frame, always the one given.
void be_show(const zsurface*) {
  if (!win || gone()) return;
  if (ren)
    present_renderer();
  else
    present_surface();
}

// The display's refresh period, as the window's display gives it.
double be_refresh_ms(void) {
  return period_ms;
}

// Sleeps until due_ms on the clock below (the display's refresh is not waited on itself); nothing
// once the window has gone.
void be_wait_refresh(double due_ms) {
  if (!win || gone()) return;
  a11y_running();
  double ms = due_ms - be_now_ms();
  if (ms <= 0) return;
  auto ns = (long long)(ms * 1e6);
  timespec t{(time_t)(ns / 1000000000), (long)(ns % 1000000000)};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

// The performance counter in milliseconds.
double be_now_ms(void) {
  return SDL_GetPerformanceCounter() * 1000.0 / SDL_GetPerformanceFrequency();
}

namespace {

// Sleeps until an event or a signal comes, at most timeout_ms when that is not -1: on X11 on the
// connection itself, else through SDL.
void wait_event(int timeout_ms) {
  SDL_Event e;
  SDL_PumpEvents();
  if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 ||
      x11_wait(timeout_ms, sig_fd()))
    return;
  if (timeout_ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeout_ms)) handle(e);
}

} // namespace

// Takes the pending events and signals in, first sleeping until one comes (at most timeout_ms
// when that is not -1; not at all for 0); a window that has gone asks the layer once to close.
void be_pump(int timeout_ms) {
  SDL_Event e;
  if (!gone() && timeout_ms < 0) a11y_idle();
  if (!gone() && timeout_ms != 0) wait_event(timeout_ms);
  if (!gone() && timeout_ms == 0) a11y_pump();
  if (sig_taken()) user_close();
  while (!gone() && SDL_PollEvent(&e)) handle(e);
  if (gone() && !told) {
    told = true;
    user_close();
  }
}

// The layer's state answers the button polls.
bool be_button(SHORT*) {
  return false;
}

// Closes the window and the display.
// NOTE: once the window has gone there is nothing left to close: SDL's teardown would talk to a
// window, or a display, that is no longer there.
void be_close(void) {
  a11y_close();
  sig_stop();
  if (gone()) return;
  gone_closing();
  if (tex) SDL_DestroyTexture(tex);
  if (ren) SDL_DestroyRenderer(ren);
  if (win) SDL_DestroyWindow(win);
  tex = nullptr;
  ren = nullptr;
  win = nullptr;
  // The frame may lie in the surface that went with the window.
  user_layout(user_scale(), 0, 0);
  SDL_VideoQuit();
  SDL_Quit();
}
