// SPDX-License-Identifier: GPL-3.0-or-later
// fixture.h: a small drawing surface inside a larger guard buffer, for the drawing tests. The guard
// lies around the surface through the stride, so any write outside the surface shows up there.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "gdi/gdi.h"

typedef std::set<std::pair<int, int>> pixset;

const uint32_t BG = 0x00123456;     // the surface before drawing
const uint32_t GUARD = 0xA5000000u; // the guard: no drawing writes a high byte

// A w x h surface at (g, g) in a buffer of (w + 2g) x (h + 2g), with its own context.
struct guarded {
  int w, h, g;
  std::vector<uint32_t> buf;
  zsurface s;
  HDC dc;

  // Makes the buffer, paints the guard and the surface, and makes the context.
  guarded(int w_, int h_, int g_ = 3) : w(w_), h(h_), g(g_), buf((w + 2 * g) * (h + 2 * g), GUARD) {
    s = {buf.data() + g * (w + 2 * g) + g, w, h, w + 2 * g};
    clear();
    dc = gdi_dc_create(&s);
  }
  ~guarded() { gdi_dc_delete(dc); }
  guarded(const guarded&) = delete;
  guarded& operator=(const guarded&) = delete;

  // Paints the surface with the background again.
  void clear() {
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) at(x, y) = BG;
  }
  // The surface's pixel (x, y).
  uint32_t& at(int x, int y) { return s.px[y * s.stride + x]; }
  // The pixels that are no longer the background.
  pixset drawn() {
    pixset p;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        if (at(x, y) != BG) p.insert({x, y});
    return p;
  }
  // Whether every guard pixel is untouched.
  bool guard_ok() const {
    int bw = w + 2 * g;
    for (int i = 0; i < (int)buf.size(); i++) {
      int x = i % bw - g, y = i / bw - g;
      bool inside = x >= 0 && x < w && y >= 0 && y < h;
      if (!inside && buf[i] != GUARD) return false;
    }
    return true;
  }
};
