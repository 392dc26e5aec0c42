// SPDX-License-Identifier: GPL-3.0-or-later
// zarnmap.h: the one mapping between the model (lengths, energies, amplitudes, densities) and
// the picture's pixels, over the scales and axes of plotpar; each mapping the program also needs
// backwards has its inverse beside it. Also the handles' places and ranges. It draws nothing; the
// model does not need it.
#pragma once
#include "zarnmodel.h"

// The handles' offsets, in pixels: the width handle stays HGAPW right of the well's outer edge at
// s = 0 and HENDW left of the right end of the grid; the height handle stands HOFFH left of that
// end, and stays HMINH to HMAXH above the energy axis.
inline constexpr int32_t HGAPW = 2, HENDW = 40, HOFFH = 20, HMINH = 20, HMAXH = 80;

// A length to pixels, unrounded.
inline double zarnxlen(double x) {
  return x * plotpar.xsc;
}

// x to the pixel column, unrounded.
inline double zarnxpix(double x) {
  return zarnxlen(x) + plotpar.ix0p;
}

// Pixel column to x.
inline double zarnpixx(int64_t px) {
  return (px - plotpar.ix0p) / plotpar.xsc;
}

// Energy to the pixel row, unrounded.
inline double zarnepix(double e) {
  return plotpar.iy0e - e * plotpar.yscp;
}

// Pixel row to energy.
inline double zarnpixe(int64_t py) {
  return (plotpar.iy0e - py) / plotpar.yscp;
}

// Amplitude to its height in pixels above its axis, unrounded.
inline double zarnapix(double a) {
  return a * plotpar.ysce;
}

// The pixel image of a sample a: its height above its axis, truncated toward zero, clipped to
// the int range, 0 for NaN.
inline int32_t zarnaimg(double a) {
  return itrunc(zarnapix(a));
}

// Density to its height in pixels above its axis, unrounded.
inline double zarndpix(double d) {
  return d * plotpar.yscp2;
}

// Grid index i (negative on the left half) to its pixel column.
inline int32_t zarngpix(int64_t i) {
  return iclip(plotpar.ix0p + i * plotpar.dxp);
}

// The width handle's centre, unrounded: at the well's outer edge x = ss + ww, half-way up the
// potential.
inline double zarnwhx(double ww, double ss) {
  return zarnxpix(ss + ww);
}
inline double zarnwhy(double uu) {
  return plotpar.iy0e - (plotpar.yscp * 0.5) * uu;
}

// The height handle's centre: the column HOFFH left of the grid's right end, at the height of
// the potential (unrounded).
inline int64_t zarnhhx(void) {
  return (int64_t)ngrid() * plotpar.dxp + plotpar.ix0p - HOFFH;
}
inline double zarnhhy(double uu) {
  return zarnepix(uu);
}

// Distance of the width handle's right clamp from the axis's centre column.
inline int64_t zarnwright(void) {
  return (int64_t)ngrid() * plotpar.dxp - HENDW;
}

// Clamps a pointer column of the width handle to its range for the well width ww.
inline int32_t zarnwclamp(int32_t x, double ww) {
  const plotpar_t& p = plotpar;
  int64_t dx = (int64_t)x - p.ix0p;
  if ((double)dx < zarnxlen(ww) + HGAPW) x = itrunc(zarnxpix(ww) + HGAPW);
  int64_t right = zarnwright();
  if ((int64_t)x - p.ix0p > right) x = iclip(right + p.ix0p);
  return x;
}

// The pixel columns of the width handle's left and right clamp for the well width ww; the left
// one no further right than the right one.
inline void zarnwends(double ww, int32_t* x0, int32_t* x1) {
  const plotpar_t& p = plotpar;
  int64_t right = zarnwright();
  *x0 = itrunc(zarnxpix(ww) + HGAPW);
  if ((int64_t)*x0 - p.ix0p > right) *x0 = iclip(right + p.ix0p);
  *x1 = iclip(right + p.ix0p);
}

// The barrier half-widths from the width handle's left clamp to its right one, for the well
// width ww.
inline void zarnwrange(double ww, double* s0, double* s1) {
  int32_t x0, x1;
  zarnwends(ww, &x0, &x1);
  *s0 = zarnpixx(x0) - ww;
  *s1 = zarnpixx(x1) - ww;
  if (*s1 < *s0) *s1 = *s0;
}

// Clamps a pointer row of the height handle to HMINH..HMAXH pixels above the energy axis.
inline int32_t zarnhclamp(int32_t y) {
  const plotpar_t& p = plotpar;
  if ((int64_t)p.iy0e - y < HMINH) y = iclip((int64_t)p.iy0e - HMINH);
  if ((int64_t)p.iy0e - y > HMAXH) y = iclip((int64_t)p.iy0e - HMAXH);
  return y;
}
