// SPDX-License-Identifier: GPL-3.0-or-later
// bench_bias.cpp: the biased well's work per step of eps, and the crossing chart's points the
// program computes once per change of the shape.
#include <benchmark/benchmark.h>

#include "zarnbias.h"

namespace {

// The shipped file's shape (0) and the gaas (1) and ammonia (2) presets', with their tol.
struct shape {
  double uu, ww, ss, tol;
};
const shape shapes[] = {
    {10.0, 1.0, 0.2, 1e-6}, {17.8177, 1.0, 0.15, 1e-6}, {17.5118, 1.128148, 0.435926, 1e-9}};
const double PI = 3.14159265;

} // namespace

// One step of eps: both levels, both states sampled on 180 points a half at the file's spacing
// (dxp 2 at xsc 150), and the start of a run with its transfer; eps alternates between two
// values a tenth of the splitting apart.
static void BM_BiasStep(benchmark::State& state) {
  const shape& w = shapes[state.range(0)];
  static double l[2][180], r[2][180];
  biaslev_t lv;
  zarnbiaslevels(w.uu, w.ww, w.ss, 0.0, PI, w.tol, &lv);
  double step = 0.1 * (lv.e[1] - lv.e[0]), eps = step;
  for (auto _ : state) {
    eps = eps == step ? 2 * step : step;
    zarnbiaslevels(w.uu, w.ww, w.ss, eps, PI, w.tol, &lv);
    biasstate_t st[2];
    for (int j = 0; j < 2; ++j) {
      zarnbiasstate(w.uu, w.ww, w.ss, eps, PI, lv.e[j], &st[j]);
      zarnbiaswvfn(&st[j], 2.0 / 150, 180, l[j], r[j]);
    }
    biasstart_t sp;
    zarnbiasstart(st, &sp);
    benchmark::DoNotOptimize(sp.transfer);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BiasStep)->Arg(0)->Arg(1)->Arg(2);

// The crossing chart's points for a shape.
static void BM_BiasCross(benchmark::State& state) {
  const shape& w = shapes[state.range(0)];
  static crosspts_t cp;
  for (auto _ : state) {
    zarnbiascross(w.uu, w.ww, w.ss, PI, w.tol, &cp);
    benchmark::DoNotOptimize(cp.e2[NBIASX - 1]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BiasCross)->Arg(0)->Arg(1)->Arg(2);
