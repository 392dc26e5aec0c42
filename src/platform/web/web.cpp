// web.cpp: the back end of the browser page. The frame goes to the page's canvas (what changed of
// it since the last frame shown, looked for where something was drawn, in the canvas's byte
// order), laid out for the canvas's device pixels at the largest scale that fits them (the
// window's rule); the page's input events come in through a queue, the pointer's mapped back by
// the page through zw_point; waits sleep in the browser (ASYNCIFY) until an event or the timeout,
// and the animation's button polls present once per display refresh.
// Implements: pacing (the browser's display refresh), key repeat (the browser's, marked for the
// layer, which keeps it for the arrows), scale (the canvas's device pixels; 1:1 when the page
// pins it).
// Leaves out: close (the page stays; the program ends only by its own command), the mouse's other
// buttons and wheel, text input.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <emscripten.h>
#include <wasm_simd128.h>

#include "backend.h"
#include "sdl/fit.h"
#include "web/web.h"

namespace {

bool opened;

// The frame as the page was last handed it: w x h pixels in the canvas's RGBA bytes, rows packed.
struct kept {
  std::vector<uint32_t> px;
  int w = 0, h = 0;
} shown;

// A pixel 0x00RRGGBB as the canvas's opaque RGBA bytes, read as a little-endian word.
inline uint32_t rgba(uint32_t p) {
  return 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
}

// Converts n pixels of a row into the kept row dst; the part of the row that changed, from the
// first to the end of the last block of 16 pixels in which a pixel changed, into [*l, *r) (empty
// when none did).
void take_row(const uint32_t* src, uint32_t* dst, int n, int* l, int* r) {
  const v128_t opaque = wasm_i32x4_splat((int32_t)0xFF000000);
  int lo = n, hi = 0, i = 0;
  for (; i + 16 <= n; i += 16) {
    v128_t v[4], d = wasm_i32x4_splat(0);
    for (int k = 0; k < 4; k++) {
      v128_t p = wasm_v128_load(src + i + 4 * k);
      v[k] = wasm_v128_or(
          wasm_i8x16_shuffle(p, p, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15), opaque);
      d = wasm_v128_or(d, wasm_v128_xor(v[k], wasm_v128_load(dst + i + 4 * k)));
    }
    // NOTE: only a block that changed is written: most of a frame is read and left as it was.
    if (wasm_v128_any_true(d)) {
      for (int k = 0; k < 4; k++) wasm_v128_store(dst + i + 4 * k, v[k]);
      if (lo == n) lo = i;
      hi = i + 16;
    }
  }
  uint32_t d = 0;
  for (int k = i; k < n; k++) {
    uint32_t v = rgba(src[k]);
    d |= v ^ dst[k];
    dst[k] = v;
  }
  if (d) {
    if (lo == n) lo = i;
    hi = n;
  }
  *l = lo, *r = hi;
}

// Takes the frame into the kept one, comparing only the blocks drawn into since the last take;
// the rectangles (x, y, w, h) that hold every pixel that changed, at most one a band of
// GDI_BLOCK rows, into parts (none when nothing changed; the whole frame when its size did).
// NOTE: the parts that change in a step lie scattered over the picture; bands keep what is put
// near what changed, and few enough that a put's own cost stays small.
void take(const zsurface* f, std::vector<int32_t>* parts) {
  const int w = f->w, h = f->h;
  bool whole = shown.w != w || shown.h != h;
  if (whole) shown = {std::vector<uint32_t>((size_t)w * h), w, h};
  int bw, bh;
  const uint8_t* drawn = gdi_damage_take(f, &bw, &bh);
  parts->clear();
  for (int by = 0; by < bh; by++) {
    const uint8_t* row = drawn + (size_t)by * bw;
    int y0 = by * GDI_BLOCK, y1 = std::min(h, y0 + GDI_BLOCK);
    int left = w, right = 0, top = h, bottom = 0;
    for (int a = 0; a < bw;) {
      if (!row[a]) {
        a++;
        continue;
      }
      int c = a;
      while (c < bw && row[c]) c++;
      int x0 = a * GDI_BLOCK, x1 = std::min(w, c * GDI_BLOCK);
      for (int y = y0; y < y1; y++) {
        int l, r;
        take_row(f->px + (ptrdiff_t)y * f->stride + x0, shown.px.data() + (size_t)y * w + x0,
                 x1 - x0, &l, &r);
        if (l >= r) continue;
        left = std::min(left, x0 + l), right = std::max(right, x0 + r);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
      a = c;
    }
    if (left < right && !whole)
      parts->insert(parts->end(), {left, top, right - left, bottom - top});
  }
  if (whole) *parts = {0, 0, w, h};
}

// Lays the frame out for the canvas's device size, at the largest scale that fits it; 0 x 0 keeps
// the picture at 1:1.
void fit_canvas(int w, int h) {
  if (w > 0 && h > 0)
    user_layout(fit_scale(w, h, CLIENT_W, MENU_H, CLIENT_H), w, h);
  else
    user_layout(1, 0, 0);
}

// Hands the queued events to the layer.
void take_events() {
  int32_t ev[3];
  while (int kind = zw_event(ev)) {
    switch (kind) {
    case ZE_PRESS:
      user_press(ev[1], ev[2]);
      break;
    case ZE_RELEASE:
      user_release(ev[1], ev[2]);
      break;
    case ZE_MOVE:
      user_move(ev[1], ev[2]);
      break;
    case ZE_KEY:
      user_key(ev[1], ev[2]);
      break;
    case ZE_MODS:
      user_mods(ev[1]);
      break;
    case ZE_SIZE:
      fit_canvas(ev[1], ev[2]);
      break;
    }
  }
}

} // namespace

// Converts pixels of a surface (0x00RRGGBB) to opaque RGBA bytes.
const uint8_t* web_rgba(const zsurface* s, int x, int y, int w, int h) {
  static std::vector<uint32_t> buf;
  buf.resize((size_t)w * h);
  for (int r = 0; r < h; r++) {
    const uint32_t* src = s->px + (ptrdiff_t)(y + r) * s->stride + x;
    uint32_t* dst = buf.data() + (size_t)r * w;
    for (int i = 0; i < w; i++) {
      uint32_t p = src[i];
      dst[i] = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    }
  }
  return reinterpret_cast<const uint8_t*>(buf.data());
}

// The events' numbers for the page, from the layer's and this back end's own definitions.
const char* web_codes(void) {
  static char buf[320];
  snprintf(buf, sizeof buf,
           "{\"kinds\":{\"press\":%d,\"release\":%d,\"move\":%d,\"key\":%d,\"mods\":%d,"
           "\"size\":%d},\"mods\":{\"shift\":%d,\"ctrl\":%d,\"alt\":%d,\"repeat\":%d},\"keys\":{"
           "\"left\":%d,"
           "\"up\":%d,\"right\":%d,\"down\":%d,\"escape\":%d}}",
           ZE_PRESS, ZE_RELEASE, ZE_MOVE, ZE_KEY, ZE_MODS, ZE_SIZE, ZMOD_SHIFT, ZMOD_CTRL, ZMOD_ALT,
           ZMOD_REPEAT, (int)VK_LEFT, (int)VK_UP, (int)VK_RIGHT, (int)VK_DOWN, (int)VK_ESCAPE);
  return buf;
}

// The page is always there.
bool be_init(void) {
  return true;
}

// Sizes the canvas to the window, and the frame to the canvas's device pixels; the page learns
// the numbers its events carry.
void be_open(const char*, int w, int h) {
  zw_open(w, h, web_codes());
  int32_t wh[2] = {0, 0};
  zw_size(wh);
  fit_canvas(wh[0], wh[1]);
  opened = true;
}

// The program's window coordinates of a device pixel of the canvas.
EMSCRIPTEN_KEEPALIVE int zw_point(int x, int y) {
  int wx = 0, wy = 0;
  user_point(x, y, &wx, &wy);
  return (int)((uint32_t)wx << 16 | (uint32_t)(wy & 0xFFFF));
}

// Shows the frame on the canvas: only the parts in which it differs from the frame shown last,
// unless the page needs the whole of it.
void be_show(const zsurface* frame) {
  if (!opened) return;
  static std::vector<int32_t> parts;
  take(frame, &parts);
  const uint8_t* px = reinterpret_cast<const uint8_t*>(shown.px.data());
  if (!zw_show(px, shown.w, shown.h, parts.data(), (int)parts.size() / 4)) {
    const int32_t all[4] = {0, 0, shown.w, shown.h};
    zw_show(px, shown.w, shown.h, all, 1);
  }
}

// The browser's refresh, taken as 60 a second.
double be_refresh_ms(void) {
  return 1000.0 / 60;
}

// Sleeps until the browser's next display refresh, whenever it comes.
// NOTE: the browser's list of functions that may sleep (web/sleepers.cmake) names it.
void be_wait_refresh(double) {
  if (opened) zw_refresh();
}

// Offers new files, then sleeps until an event comes (at most timeout_ms when that is not -1;
// not at all for 0) and takes the queued events in.
// NOTE: the browser's list of functions that may sleep (web/sleepers.cmake) names it.
void be_pump(int timeout_ms) {
  zw_offer();
  if (timeout_ms != 0) zw_wait(timeout_ms);
  take_events();
}

// The page's clock.
double be_now_ms(void) {
  return zw_now();
}

// The layer's state answers the button polls.
bool be_button(SHORT*) {
  return false;
}

// The picture stays on the canvas; the page says that the program has ended.
void be_close(void) {
  zw_offer();
  zw_ended();
}
