// bench_present.cpp: the cost of one present of the whole 1007 x 710 frame in the real window,
// not paced, through the window surface and through SDL's renderer, in one run (run it under
// xvfb-run where there is no desktop).
#include <benchmark/benchmark.h>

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

// One unpaced present of the frame, the way the argument says (0 surface, 1 renderer).
void present(benchmark::State& st) {
  if (!open_window((int)st.range(0))) {
    st.SkipWithError("no display: run it under xvfb-run");
    return;
  }
  for (auto _ : st) be_present(user_frame(), false);
  st.SetLabel(sdl_present_path());
}

} // namespace

BENCHMARK(present)
    ->ArgName("renderer")
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
