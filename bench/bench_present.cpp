// bench_present.cpp: the cost of one present of the whole 1007 x 710 frame in the real window,
// not paced (run it under xvfb-run where there is no desktop).
#include <benchmark/benchmark.h>
#include <SDL.h>

#include "src/platform/backend.h"

namespace {

// The window's procedure: the default handling only.
LRESULT proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// Opens the window with a frame of coloured bands; false when there is no display.
bool open_window() {
  if (!be_init()) return false;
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
  return true;
}

// One unpaced present of the frame.
void present(benchmark::State& st) {
  static bool ready = open_window();
  if (!ready) {
    st.SkipWithError("no display: run it under xvfb-run");
    return;
  }
  for (auto _ : st) be_present(user_frame(), false);
  SDL_RendererInfo info;
  SDL_Renderer* ren = SDL_GetRenderer(SDL_GetWindowFromID(1));
  if (ren && SDL_GetRendererInfo(ren, &info) == 0) st.SetLabel(info.name);
}

} // namespace

BENCHMARK(present)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
