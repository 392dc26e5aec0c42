// SPDX-License-Identifier: GPL-3.0-or-later
// web.cpp: the back end of the browser page. The frame, drawn in the canvas's byte order, goes to
// the page's canvas (the parts of it drawn into since the last frame shown), laid out for the
// canvas's device pixels at the largest scale that fits them (the window's rule); the page's
// input events come in through a queue, the pointer's mapped back by the page through zw_point;
// waits sleep in the browser (ASYNCIFY) until an event or the timeout, and the animation's button
// polls present once per display refresh.
// Implements: pacing (the browser's display refresh), key repeat (the browser's, marked for the
// layer, which keeps it for the arrows), scale (the canvas's device pixels; 1:1 when the page
// pins it).
// Leaves out: close (the page stays; the program ends only by its own command), the mouse's other
// buttons and wheel, text input.
#include <algorithm>
#include <cstdio>
#include <vector>

#include <emscripten.h>

#include "backend.h"
#include "fit.h"
#include "web/web.h"

namespace {

bool opened;

// The rectangles (x, y, w, h) of the frame that hold every block drawn into since the frame was
// last shown, one a row of blocks, and one for rows of blocks one under the other that span the
// same columns, into parts (none when nothing was drawn).
// NOTE: the parts that change in a step lie scattered over the picture; a part a row of blocks
// keeps what is put near what changed, and few enough that a put's own cost stays small.
void drawn_parts(const zsurface* f, std::vector<int32_t>* parts) {
  int bw, bh;
  const uint8_t* drawn = gdi_damage_take(f, &bw, &bh);
  parts->clear();
  for (int by = 0; by < bh; by++) {
    const uint8_t* row = drawn + (size_t)by * bw;
    int a = 0, c = bw;
    while (a < bw && !row[a]) a++;
    while (c > a && !row[c - 1]) c--;
    if (a == c) continue;
    int x = a * GDI_BLOCK, y = by * GDI_BLOCK, w = std::min(f->w, c * GDI_BLOCK) - x;
    int h = std::min(f->h, y + GDI_BLOCK) - y;
    size_t n = parts->size();
    if (n && (*parts)[n - 4] == x && (*parts)[n - 2] == w && (*parts)[n - 3] + (*parts)[n - 1] == y)
      (*parts)[n - 1] += h;
    else
      parts->insert(parts->end(), {x, y, w, h});
  }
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

// The pixels of a surface as rows packed one after the other: the canvas's RGBA bytes.
const uint8_t* web_rgba(const zsurface* s, int x, int y, int w, int h) {
  static std::vector<uint32_t> buf;
  buf.resize((size_t)w * h);
  for (int r = 0; r < h; r++)
    std::copy_n(s->px + (ptrdiff_t)(y + r) * s->stride + x, w, buf.data() + (size_t)r * w);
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

// Shows the frame on the canvas: only the parts drawn into since the last frame shown, unless the
// page needs the whole of it.
// NOTE: the layer's own frame has its rows packed (stride w), as the canvas's image data does.
void be_show(const zsurface* frame) {
  if (!opened) return;
  static std::vector<int32_t> parts;
  drawn_parts(frame, &parts);
  const uint8_t* px = reinterpret_cast<const uint8_t*>(frame->px);
  if (!zw_show(px, frame->w, frame->h, parts.data(), (int)parts.size() / 4)) {
    const int32_t all[4] = {0, 0, frame->w, frame->h};
    zw_show(px, frame->w, frame->h, all, 1);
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
