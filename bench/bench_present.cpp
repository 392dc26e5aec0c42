// SPDX-License-Identifier: GPL-3.0-or-later
// bench_present.cpp: the cost of one present of the whole frame in the real window, not paced,
// through the window surface and through SDL's renderer, for a window of the picture's own size
// (1007 x 710) and one of 3840 x 2160, in one run (run it under xvfb-run with a screen of
// 3840 x 2160 where there is no desktop); each present waits for the X server to have done it.
#include <SDL_syswm.h>
#include <benchmark/benchmark.h>

#include <string>

#include "src/platform/backend.h"
#include "src/platform/sdl/sdlwin.h"

namespace {

int open_path = -1; // the way the open window presents: 0 surface, 1 renderer, -1 none

// The window's procedure: the default handling only.
LRESULT proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// Opens the window presenting the given way, with a frame of coloured bands, closing one that
// presents the other way; false when there is no display.
bool open_window(int renderer) {
  if (open_path == renderer) return true;
  if (open_path >= 0) be_close();
  user_reset();
  open_path = -1;
  if (!be_init()) return false;
  sdl_use_renderer(renderer);
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = "ZARN";
  wc.lpszMenuName = "ZARN";
  RegisterClassA(&wc);
  HWND h = CreateWindowExA(0, "ZARN", "Schroedinger solutions for double well", 0, 0, 0, 1023, 768,
                           nullptr, nullptr, nullptr, nullptr);
  HDC dc = GetDC(h);
  for (int y = 0; y < CLIENT_H; y += 10) gdi_fill(dc, 0, y, CLIENT_W, y + 5, RGB(y / 3, 80, 200));
  ShowWindow(h, SW_SHOWDEFAULT);
  be_pump(0);
  open_path = renderer;
  return true;
}

// Waits until the X server has done everything asked of it so far, so that a present is timed
// with its work on the server and not while the server still works off the ones before (a
// benchmark that only asks may stall at an unmeasured point or measure nothing). Nothing on
// another window system.
void sync_server() {
#ifdef SDL_VIDEO_DRIVER_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(sdl_window(), &info) && info.subsystem == SDL_SYSWM_X11)
    XSync(info.info.x11.display, False);
#endif
}

// One unpaced present of the frame, the way the first argument says (0 surface, 1 renderer),
// in a window as wide as the second says (its height at the same aspect as 3840 x 2160, or the
// picture's own size for 1007).
void present(benchmark::State& st) {
  if (!open_window((int)st.range(0))) {
    st.SkipWithError("no display: run it under xvfb-run");
    return;
  }
  int w = (int)st.range(1), h = w == 1007 ? 710 : w * 9 / 16;
  SDL_SetWindowSize(sdl_window(), w, h);
  for (int i = 0; i < 50; i++) {
    be_pump(0);
    user_present(false);
    if (user_frame()->w == w && user_frame()->h == h) break;
    SDL_Delay(20);
  }
  if (user_frame()->w != w || user_frame()->h != h) {
    st.SkipWithError("the screen does not hold the window: run it under xvfb-run -s '-screen 0 "
                     "3840x2160x24'");
    return;
  }
  sync_server();
  for (auto _ : st) {
    user_present(false);
    sync_server();
  }
  st.SetLabel(std::string(sdl_present_path()) + " " + std::to_string(w) + "x" + std::to_string(h));
}

} // namespace

BENCHMARK(present)
    ->ArgNames({"renderer", "width"})
    ->ArgsProduct({{0, 1}, {1007, 3840}})
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// The benchmark has no page state: the window's accessibility finds nothing to say of it.
const char* zarnpagestate(int, int) {
  return nullptr;
}
const char* zarnpagesay(int) {
  return nullptr;
}
