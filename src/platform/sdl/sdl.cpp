// sdl.cpp: the real window through SDL2: a renderer with one streaming texture that shows the
// layer's frame, the system's events turned into the layer's input, and presents paced to the
// display's refresh during the animation's button polls.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backend.h"

namespace {

SDL_Window* win;
SDL_Renderer* ren;
SDL_Texture* tex;
Uint64 last;       // performance counter at the previous present
Uint64 period = 1; // performance counter ticks per display refresh
bool ldown;        // the left button is down, as the events have told

// Tells why the window cannot be had, and ends the program.
[[noreturn]] void fail(const char* what) {
  fprintf(stderr, "zarn: cannot %s (SDL: %s)\n", what, SDL_GetError());
  exit(1);
}

// Waits until a display refresh has passed since the previous present (sleeping, then spinning
// for the last millisecond).
void wait_refresh() {
  Uint64 due = last + period;
  for (Uint64 now; (now = SDL_GetPerformanceCounter()) < due;) {
    Uint64 ms = (due - now) * 1000 / SDL_GetPerformanceFrequency();
    if (ms > 1) SDL_Delay((Uint32)(ms - 1));
  }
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
  default:
    return 0;
  }
}

// Hands one system event to the layer.
void handle(const SDL_Event& e) {
  switch (e.type) {
  case SDL_MOUSEBUTTONDOWN:
    if (e.button.button == SDL_BUTTON_LEFT) user_press(e.button.x, e.button.y);
    ldown = ldown || e.button.button == SDL_BUTTON_LEFT;
    break;
  case SDL_MOUSEBUTTONUP:
    if (e.button.button == SDL_BUTTON_LEFT) user_release(e.button.x, e.button.y);
    ldown = ldown && e.button.button != SDL_BUTTON_LEFT;
    break;
  case SDL_MOUSEMOTION:
    // A release lost to the system (a grab taken away) shows in the state of the next move.
    if (ldown && !(e.motion.state & SDL_BUTTON_LMASK)) {
      user_release(e.motion.x, e.motion.y);
      ldown = false;
    }
    user_move(e.motion.x, e.motion.y);
    break;
  case SDL_KEYDOWN:
  case SDL_KEYUP: {
    int mods = mods_of(e.key.keysym.mod);
    if (e.key.keysym.sym == SDLK_LALT || e.key.keysym.sym == SDLK_RALT)
      mods = e.type == SDL_KEYDOWN ? mods | ZMOD_ALT : mods & ~ZMOD_ALT;
    user_mods(mods);
    // The arrows repeat while held, as a desktop's keys do; letters act once per press.
    int vk = vk_of(e.key.keysym.sym);
    bool arrow = vk >= (int)VK_LEFT && vk <= (int)VK_DOWN;
    if (e.type == SDL_KEYDOWN && vk && (arrow || !e.key.repeat)) user_key(vk, mods);
    break;
  }
  case SDL_QUIT:
    user_close();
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
      be_present(user_frame(), false);
      break;
    case SDL_WINDOWEVENT_LEAVE:
      user_move(-1, -1);
      break;
    }
    break;
  }
}

} // namespace

// Connects to an X11 or Wayland display, never to SDL's invisible offscreen one.
// NOTE: Wayland is tried only where a session could have one (WAYLAND_DISPLAY or XDG_RUNTIME_DIR
// set): without either, its library prints a line of its own on stderr.
bool be_init(void) {
  std::string why;
  bool wayland = getenv("WAYLAND_DISPLAY") || getenv("XDG_RUNTIME_DIR");
  for (const char* driver : {"x11", "wayland"}) {
    if (driver[0] == 'w' && !wayland) continue;
    if (SDL_VideoInit(driver) == 0) return true;
    why += std::string(why.empty() ? "" : "; ") + SDL_GetError();
  }
  fprintf(stderr,
          "zarn: no display to open the window on (SDL: %s); run it in a desktop session, or "
          "under xvfb-run: xvfb-run build/zarn\n",
          why.c_str());
  return false;
}

// Opens the window at the top-left of the screen, w x h, not resizable, with its renderer and
// the streaming texture of the frame; reads the display's refresh rate (60 when unknown).
void be_open(const char* title, int w, int h) {
  win = SDL_CreateWindow(title, 0, 0, w, h, 0);
  if (!win) fail("open the window");
  ren = SDL_CreateRenderer(win, -1, 0);
  if (!ren) fail("draw into the window");
  tex = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!tex) fail("make the window's picture");
  SDL_DisplayMode mode;
  int rate = 60;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(win), &mode) == 0 &&
      mode.refresh_rate > 0)
    rate = mode.refresh_rate;
  period = SDL_GetPerformanceFrequency() / rate;
}

// Copies the frame into the texture and shows it at the window's top-left, black around it.
void be_present(const zsurface* frame, bool paced) {
  if (!tex) return;
  if (paced) wait_refresh();
  last = SDL_GetPerformanceCounter();
  SDL_Rect dst{0, 0, frame->w, frame->h};
  SDL_UpdateTexture(tex, nullptr, frame->px, frame->stride * 4);
  SDL_RenderClear(ren);
  SDL_RenderCopy(ren, tex, nullptr, &dst);
  SDL_RenderPresent(ren);
}

// Milliseconds until a refresh has passed since the previous present, rounded up.
int be_wait_ms(void) {
  Uint64 now = SDL_GetPerformanceCounter(), due = last + period;
  if (now >= due) return 0;
  return (int)((due - now) * 1000 / SDL_GetPerformanceFrequency()) + 1;
}

// Takes the pending events in, first sleeping until one comes (at most timeout_ms when that is
// not -1).
void be_pump(int timeout_ms) {
  SDL_Event e;
  if (timeout_ms < 0 ? SDL_WaitEvent(&e) : timeout_ms > 0 && SDL_WaitEventTimeout(&e, timeout_ms))
    handle(e);
  while (SDL_PollEvent(&e)) handle(e);
}

// A button poll of the animation: a paced present, then the pending events, then the state.
SHORT be_button_state(void) {
  be_present(user_frame(), true);
  be_pump(0);
  return user_button_state();
}

// Closes the window and the display.
void be_close(void) {
  if (tex) SDL_DestroyTexture(tex);
  if (ren) SDL_DestroyRenderer(ren);
  if (win) SDL_DestroyWindow(win);
  tex = nullptr;
  ren = nullptr;
  win = nullptr;
  SDL_VideoQuit();
  SDL_Quit();
}
