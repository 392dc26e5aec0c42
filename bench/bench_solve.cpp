// SPDX-License-Identifier: GPL-3.0-or-later
// bench_solve.cpp: one solve of both states with their samples for the sample parameter file.
#include <benchmark/benchmark.h>

#include "zarnmodel.h"

// Sets the records as the sample parameter file does, with tracing off.
static void sample_records() {
  wellpar = {};
  plotpar = {};
  wellpar.uu0 = 10.0, wellpar.ww0 = 1.0, wellpar.ss0 = 0.2;
  wellpar.el[0] = 1.5, wellpar.eu[0] = 2.0, wellpar.el[1] = 2.0, wellpar.eu[1] = 2.5;
  wellpar.pi = 3.14159265, wellpar.tol = 1.0e-6;
  plotpar.xsc = 150.0, plotpar.ysce = 60.0, plotpar.dxp = 2, plotpar.nxp = 180;
  kprlv = 0;
}

// Times zarnsolve: two searches of 18 trials and 180 samples per state.
static void BM_Solve(benchmark::State& state) {
  sample_records();
  for (auto _ : state) {
    zarnsolve(10.0, 1.0, 0.2);
    benchmark::DoNotOptimize(eigsol.E1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Solve);

// Times the splitting of 16 half-widths over the width handle's range of the sample file, the
// work the splitting chart adds to every solve; at the argument's height in tenths (100 for the
// sample file, 178 for the gaas preset's thicker barriers).
static void BM_Split(benchmark::State& state) {
  sample_records();
  double ss[16], de[16], du[16], uu = state.range(0) / 10.0;
  for (int i = 0; i < 16; i++) ss[i] = 2.0 / 150 + (320.0 / 150 - 1 - 2.0 / 150) * i / 15;
  for (auto _ : state) {
    zarnsplit(uu, 1.0, ss, 16, de, du);
    benchmark::DoNotOptimize(de[0]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Split)->Arg(100)->Arg(178);
