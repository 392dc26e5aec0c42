// SPDX-License-Identifier: GPL-3.0-or-later
// bench_raster.cpp: drawing into the client-area buffer: the erase and the stationary plot's load,
// a line far longer than the buffer against one that fits in it, and the text of the readout and
// the charts at scales 1 and 3 (the argument is the scale in hundredths).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "gdi/gdi.h"

namespace {

const int W = 1007, H = 690, NPT = 359;

// The buffer at a scale, its context, six pens, the two fonts and the ten curves of one plot.
struct scene {
  double f;
  int w = (int)gdi_dev(f, W), h = (int)gdi_dev(f, H);
  std::vector<uint32_t> buf = std::vector<uint32_t>((size_t)w * h);
  zsurface s = {buf.data(), w, h, w};
  HDC dc = gdi_dc_create(&s);
  HPEN pen[6];
  HFONT arial, symbol;
  POINT curve[10][NPT];

  explicit scene(double f_ = 1) : f(f_) {
    gdi_dc_set_scale(dc, f);
    const COLORREF clr[6] = {RGB(255, 255, 0), RGB(0, 255, 0),   RGB(255, 0, 255),
                             RGB(0, 255, 255), RGB(255, 128, 0), RGB(128, 128, 255)};
    for (int k = 0; k < 6; k++) pen[k] = CreatePen(PS_SOLID, 1, clr[k]);
    LOGFONTA lf = {};
    lf.lfHeight = 20;
    lf.lfWidth = 10;
    lf.lfWeight = 700;
    lf.lfPitchAndFamily = 0x22;
    std::strcpy(lf.lfFaceName, "Arial");
    arial = CreateFontIndirectA(&lf);
    std::strcpy(lf.lfFaceName, "Symbol");
    symbol = CreateFontIndirectA(&lf);
    SetBkMode(dc, TRANSPARENT);
    // Wave-function-like curves over 358 steps of 2 pixels about four axes.
    for (int c = 0; c < 10; c++)
      for (int i = 0; i < NPT; i++) {
        double u = (i - NPT / 2) / 60.0;
        int y0 = 120 + 45 * c;
        curve[c][i] = {42 + 2 * i,
                       y0 - (int)(80 * std::cos(u * (1 + c % 3)) * std::exp(-u * u / 4))};
      }
  }
};

// One stationary plot: the erase, two handle boxes, ten polylines and the seventeen labels.
void plot(scene& sc) {
  struct label {
    bool sym;
    int clr, x, y;
    const char* text;
  };
  static const label labels[17] = {
      {false, 0, 8, 228, "U"},  {false, 2, 8, 252, "E"},       {false, 2, 24, 260, "2"},
      {false, 2, 24, 60, "2"},  {false, 2, 8, 436, "(     )"}, {false, 2, 32, 444, "2"},
      {false, 2, 56, 428, "2"}, {false, 1, 8, 276, "E"},       {false, 1, 24, 284, "1"},
      {false, 1, 24, 84, "1"},  {false, 1, 8, 468, "(     )"}, {false, 1, 32, 476, "1"},
      {false, 1, 56, 460, "2"}, {true, 2, 8, 52, "Y"},         {true, 2, 16, 436, "Y"},
      {true, 1, 8, 76, "Y"},    {true, 1, 16, 468, "Y"}};
  const COLORREF clr[3] = {RGB(255, 255, 0), RGB(0, 255, 0), RGB(255, 0, 255)};
  PatBlt(sc.dc, 0, 0, 800, 600, BLACKNESS);
  SelectObject(sc.dc, sc.pen[0]);
  Rectangle(sc.dc, 300, 200, 311, 211);
  Rectangle(sc.dc, 500, 150, 511, 161);
  for (int c = 0; c < 10; c++) {
    SelectObject(sc.dc, sc.pen[1 + c % 5]);
    MoveToEx(sc.dc, sc.curve[c][0].x, sc.curve[c][0].y, nullptr);
    for (int i = 1; i < NPT; i++) LineTo(sc.dc, sc.curve[c][i].x, sc.curve[c][i].y);
  }
  for (const label& l : labels) {
    SelectObject(sc.dc, l.sym ? sc.symbol : sc.arial);
    SetTextColor(sc.dc, clr[l.clr]);
    TextOutA(sc.dc, l.x, l.y, l.text, (int)std::strlen(l.text));
  }
}

// The erase and the stationary plot's load.
void BM_plot(benchmark::State& st) {
  static scene sc;
  for (auto _ : st) {
    plot(sc);
    benchmark::DoNotOptimize(sc.buf.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_plot)->Repetitions(10)->ReportAggregatesOnly(true);

// The same at a scale by a context that keeps a record, as the window's does: its erase paints
// only where the last plot drew.
void BM_plot_at(benchmark::State& st) {
  scene sc(st.range(0) / 100.0);
  gdi_dc_record(sc.dc, W, H);
  for (auto _ : st) {
    plot(sc);
    benchmark::DoNotOptimize(sc.buf.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_plot_at)->Arg(100)->Arg(300);

// A line from x = -2e9 to 2e9 across the buffer: it should cost what its visible part costs.
void BM_huge_line(benchmark::State& st) {
  static scene sc;
  for (auto _ : st) {
    MoveToEx(sc.dc, -2000000000, 5, nullptr);
    LineTo(sc.dc, 2000000000, 7);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_huge_line)->Repetitions(10)->ReportAggregatesOnly(true);

// A line across the buffer's width, for comparison.
void BM_visible_line(benchmark::State& st) {
  static scene sc;
  for (auto _ : st) {
    MoveToEx(sc.dc, 0, 5, nullptr);
    LineTo(sc.dc, W, 7);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_visible_line)->Repetitions(10)->ReportAggregatesOnly(true);

// The readout's line and the splitting chart's labels in the small bold font, drawn over black
// at the scale into the whole client area's buffer at that scale: the cost of blending glyphs.
void BM_text(benchmark::State& st) {
  double f = st.range(0) / 100.0;
  int w = (int)gdi_dev(f, W), h = (int)gdi_dev(f, H);
  std::vector<uint32_t> buf((size_t)w * h);
  zsurface s = {buf.data(), w, h, w};
  HDC dc = gdi_dc_create(&s);
  gdi_dc_set_scale(dc, f);
  LOGFONTA lf = {};
  lf.lfHeight = 16;
  lf.lfWeight = 700;
  lf.lfPitchAndFamily = 0x22;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT small = CreateFontIndirectA(&lf);
  SelectObject(dc, small);
  SetBkMode(dc, TRANSPARENT);
  static const char* lines[] = {"U = 10.000  w = 1.000  s = 0.333  E1 = 1.939738  E2 = 2.041919  "
                                "dE = 0.102180  T = 705 steps",
                                "splitting E2 - E1",
                                "exact",
                                "law",
                                "1e-1",
                                "1e-2",
                                "1e-3",
                                "1e-4",
                                "1e-5",
                                "0.01",
                                "s",
                                "1.13",
                                "law 0.1022, dE -0.021%",
                                "dE halves every 0.078 of s",
                                "share in left well"};
  for (auto _ : st) {
    int y = 40;
    for (const char* l : lines) {
      SetTextColor(dc, RGB(y & 255, 200, 128));
      TextOutA(dc, 8 + y % 40, y, l, (int)std::strlen(l));
      y += 18;
    }
    benchmark::ClobberMemory();
  }
  gdi_dc_delete(dc);
  DeleteObject(small);
}
BENCHMARK(BM_text)->Arg(100)->Arg(300);

} // namespace
