// SPDX-License-Identifier: GPL-3.0-or-later
// Costs of the program's interactive work, headless: one drag step of each handle (solve, full
// redraw and the splitting chart), one step of the bias eps, the crossing chart's points, and one
// animation frame without the delay, for the default parameter file, tracing off; the width
// handle's and eps' steps also at scales 1.5, 2 and 3, the frame at 1.5 and 2 (the argument is
// the scale in hundredths).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "backend.h"
#include "headless/headless.h"
#include "zarnunits.h"

// Reads the default parameter file and makes the main window with its drawing objects.
static void zarnstart(void) {
  static bool started;
  if (started) return;
  started = true;
  if (chdir(ZARN_SOURCE_DIR) != 0) perror("chdir");
  zarnbeg();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = zarnmn;
  wc.lpszClassName = "ZARN";
  wc.lpszMenuName = "ZARN";
  RegisterClassA(&wc);
  hwndmain =
      CreateWindowExA(0, "ZARN", "bench", 0, 0, 0, 1023, 768, nullptr, nullptr, nullptr, nullptr);
  wellpar.uu = wellpar.uu0;
  wellpar.ww = wellpar.ww0;
  wellpar.ss = wellpar.ss0;
  zarneps(wellpar.uu, wellpar.ww, wellpar.ss);
}

// Draws from now on at the scale of the benchmark's argument (in hundredths).
static void zarnscale(benchmark::State& state) {
  zarnstart();
  user_layout(state.range(0) / 100.0, 0, 0);
}

static void BM_DragStep(benchmark::State& state) {
  zarnscale(state);
  dragstate.kdrag = 1;
  int x = 600;
  for (auto _ : state) {
    x = x == 600 ? 601 : 600;
    zarnmove(MK_LBUTTON, MAKELPARAM((WORD)x, 80));
  }
}
BENCHMARK(BM_DragStep)->Arg(100)->Arg(150)->Arg(200)->Arg(300);

// A step of the bias eps with its keys, between one and two steps above 0: the biased well's
// levels, states and start, and the same redraw as a drag step; the crossing chart's points stay.
static void BM_EpsStep(benchmark::State& state) {
  zarnscale(state);
  zarnbiaskey(VK_OEM_PERIOD, false);
  bool up = true;
  for (auto _ : state) {
    zarnbiaskey(up ? VK_OEM_PERIOD : VK_OEM_COMMA, false);
    up = !up;
  }
  zarnbiaskey('0', false);
}
BENCHMARK(BM_EpsStep)->Arg(100)->Arg(150)->Arg(200)->Arg(300);

// The crossing chart's reach (Arg 0: what every solve finds) or its reach and points (Arg 1: what
// the chart shown or zarnshot finds) for a new height, once per change of U, w or s.
static void BM_CrossPoints(benchmark::State& state) {
  zarnstart();
  double uu = wellpar.uu;
  for (auto _ : state) {
    uu = uu == wellpar.uu ? wellpar.uu + 1e-3 : wellpar.uu;
    zarncrosspts(uu, wellpar.ww, wellpar.ss, state.range(0) != 0);
  }
}
BENCHMARK(BM_CrossPoints)->Arg(0)->Arg(1);

// A step of the height handle: the splitting chart is recomputed for the new height.
static void BM_HeightStep(benchmark::State& state) {
  zarnstart();
  user_layout(1, 0, 0);
  dragstate.kdrag = 2;
  int y = 50;
  for (auto _ : state) {
    y = y == 50 ? 51 : 50;
    zarnmove(MK_LBUTTON, MAKELPARAM(740, (WORD)y));
  }
}
BENCHMARK(BM_HeightStep);

static void BM_Frame(benchmark::State& state) {
  zarnscale(state);
  for (auto _ : state) {
    tdstate.istp = tdstate.istp % 200 + 1;
    zarnpsq(tdstate.istp);
  }
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(150)->Arg(200);
