// SPDX-License-Identifier: GPL-3.0-or-later
// focus.cpp: the window's focus order, as the page has it: Tab and Shift+Tab go along the menu
// bar's commands, the four sliders, the lesson's choices, the speed's buttons and the picture;
// Escape takes the focus away. A focused command takes Enter and Space; a focused slider the
// arrows (ten with Shift), Page Up and Page Down (ten) and Home and End (the ends of its range),
// each a pixel of its handle or a step of the well width or the bias, sent as the program's own
// keys; a
// focused choice the arrows. With nothing focused, or the picture, every key means what it
// always has. The focus is drawn as a ring like the page's, over the frame as it is shown.
#include <algorithm>
#include <cmath>
#include <vector>

#include "a11y/a11y.h"
#include "a11y/acc.h"
#include "backend.h"
#include "user/user.h"

namespace {

int focus = STOP_NONE;
// The pixels the ring covers while the frame is shown: index into the frame, then the pixel.
std::vector<std::pair<size_t, uint32_t>> under;
const uint32_t RING = 0xFFBF47; // the page's focus colour

// The slider's keys: the one that raises its value and the one that lowers it, and how its
// handle's pixel moves when the value rises (the well width and the bias have no pixel of their
// own: 0, and their keys' step instead).
struct slider {
  int more, less, sign;
  const char *v, *lo, *hi, *px, *pxlo, *pxhi, *text, *step;
};
const slider sliders[4] = {
    {VK_RIGHT, VK_LEFT, 1, "ss", "smin", "smax", "sx", "sx0", "sx1", "stext", nullptr},
    {VK_UP, VK_DOWN, -1, "uu", "umin", "umax", "uy", "uy0", "uy1", "utext", nullptr},
    {VK_OEM_6, VK_OEM_4, 0, "ww", "wstep", "wmax", nullptr, nullptr, nullptr, "wsay", "wstep"},
    {VK_OEM_PERIOD, VK_OEM_COMMA, 0, "eps", "epsmin", "epsmax", nullptr, nullptr, nullptr, "epssay",
     "epsstep"},
};

// The record a slider's numbers are in: the handles' state, or the lesson's for the width and
// the bias.
const jval& of(int stop) {
  return stop == STOP_W || stop == STOP_EPS ? acc.les : acc.st;
}

bool solved() {
  return acc.st["solved"].num() > 0;
}

// Moves a slider's handle n steps toward higher values (lower ones when negative): ten at a
// time with Shift, the rest one at a time, as the page's slider does.
void steps(int stop, long n) {
  if (!solved() || !n) return;
  const slider& sl = sliders[stop - STOP_S];
  int vk = n > 0 ? sl.more : sl.less;
  n = std::labs(n);
  for (long i = 0; i < n / 10; ++i) user_key(vk, ZMOD_SHIFT);
  for (long i = 0; i < n % 10; ++i) user_key(vk, 0);
}

// The steps from where the slider's handle is to the value v.
long steps_to(int stop, double v) {
  const slider& sl = sliders[stop - STOP_S];
  const jval& r = of(stop);
  if (!sl.sign) return std::lround((v - r[sl.v].num()) / r[sl.step].num(1));
  double lo = r[sl.lo].num(), hi = r[sl.hi].num(), p0 = r[sl.pxlo].num(), p1 = r[sl.pxhi].num();
  double px = hi != lo ? p0 + (v - lo) / (hi - lo) * (p1 - p0) : p0;
  return std::lround((std::round(px) - r[sl.px].num()) * sl.sign);
}

// A key on a focused slider; false for a key it does not take.
bool slider_key(int stop, int vk, int mods) {
  int ten = mods & ZMOD_SHIFT ? 10 : 1;
  const slider& sl = sliders[stop - STOP_S];
  const jval& r = of(stop);
  if (vk == VK_RIGHT || vk == VK_UP)
    steps(stop, ten);
  else if (vk == VK_LEFT || vk == VK_DOWN)
    steps(stop, -ten);
  else if (vk == VK_PRIOR || vk == VK_NEXT)
    steps(stop, vk == VK_PRIOR ? 10 : -10);
  else if (vk == VK_HOME || vk == VK_END)
    steps(stop, steps_to(stop, r[vk == VK_HOME ? sl.lo : sl.hi].num()));
  else
    return false;
  return true;
}

// Fills the frame's device pixels [x0, x1) x [y0, y1) with the ring's colour, keeping what was
// there.
void band(const zsurface* f, int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, f->w), y1 = std::min(y1, f->h);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      size_t i = (size_t)y * f->stride + x;
      under.emplace_back(i, f->px[i]);
      f->px[i] = RING;
    }
}

} // namespace

int focus_now(void) {
  return focus;
}

void focus_set(int stop) {
  if (stop == focus) return;
  int was = focus;
  focus = stop;
  if (tree_live()) tree_focus(was, stop);
  user_present(false);
}

int focus_command(int stop, char* key) {
  const MENURES& m = menures[0];
  if (stop < 0 || stop >= m.nitems || stop >= STOP_S) return 0;
  if (key) *key = m.items[stop].mnemonic;
  return m.items[stop].id;
}

void focus_click(int stop, int choice) {
  char key = 0;
  if (focus_command(stop, &key)) {
    user_key(key, ZMOD_ALT);
  } else if (stop == STOP_SLOWER || stop == STOP_FASTER) {
    user_key(stop == STOP_SLOWER ? VK_OEM_MINUS : VK_OEM_PLUS, 0);
  } else if (stop == STOP_FIT) {
    user_key('F', 0);
  } else if (stop == STOP_CHART) {
    user_key('C', 0);
  } else if (stop == STOP_PRESET || stop == STOP_UNITS) {
    // The own well (-1) comes after the last preset in the cycle of N.
    bool preset = stop == STOP_PRESET;
    int now = (int)acc.les[preset ? "preset" : "unit"].num(),
        all = (int)acc.les[preset ? "presets" : "units"].a.size() + preset;
    int n = ((choice - now) % all + all) % all;
    for (int i = 0; i < n; ++i) user_key(preset ? 'N' : 'U', 0);
  }
}

void focus_value(int stop, double v) {
  if (stop >= STOP_S && stop <= STOP_EPS) steps(stop, steps_to(stop, v));
}

void focus_slider(int stop, double* v, double* lo, double* hi, double* step, std::string* text,
                  bool* on) {
  const slider& sl = sliders[stop - STOP_S];
  const jval& r = of(stop);
  *on = solved();
  *v = r[sl.v].num();
  // NOTE: a file's value can lie beyond what the handle reaches (U below zero): the range then
  // reaches out to it, as the page's does.
  *lo = std::min(r[sl.lo].num(), *v);
  *hi = std::max(r[sl.hi].num(), *v);
  double px = sl.sign ? std::fabs(r[sl.pxhi].num() - r[sl.pxlo].num()) : 0;
  *step = sl.sign ? (px > 0 ? (r[sl.hi].num() - r[sl.lo].num()) / px : 0) : r[sl.step].num();
  *text = *on ? r[sl.text].str() : "not solved yet";
}

void focus_rect(int stop, int* l, int* t, int* r, int* b) {
  RECT rc{0, 0, 0, 0};
  const jval* box = nullptr;
  if (focus_command(stop, nullptr))
    menubar_item_rect(focus_command(stop, nullptr), &rc);
  else if (stop == STOP_S || stop == STOP_U)
    box = &acc.st[stop == STOP_S ? "box1" : "box2"];
  else if (stop == STOP_W)
    box = &acc.say["wring"];
  else if (stop == STOP_EPS || (stop >= STOP_PRESET && stop <= STOP_FIT))
    box = &acc.say["lessonring"];
  if (box)
    rc = RECT{(LONG)box->at(0).num(), (LONG)box->at(1).num(), (LONG)box->at(2).num(),
              (LONG)box->at(3).num()};
  if (rc.right <= rc.left || rc.bottom <= rc.top) {
    const jval& p = acc.say["picturering"];
    rc = RECT{(LONG)p.at(0).num(), (LONG)p.at(1).num(), (LONG)p.at(2).num(),
              (LONG)p.at(3).num(CLIENT_H + MENU_H)};
    if (rc.right <= rc.left) rc = RECT{0, MENU_H, CLIENT_W, MENU_H + CLIENT_H};
  }
  *l = rc.left, *t = rc.top, *r = rc.right, *b = rc.bottom;
}

bool a11y_key(int vk, int mods) {
  if (vk == VK_TAB && !(mods & (ZMOD_CTRL | ZMOD_ALT))) {
    if (mods & ZMOD_REPEAT) return true;
    bool back = mods & ZMOD_SHIFT;
    if (focus == STOP_NONE) acc_read();
    focus_set(focus == STOP_NONE ? (back ? NSTOP - 1 : 0)
                                 : (focus + (back ? NSTOP - 1 : 1)) % NSTOP);
    return true;
  }
  if (focus == STOP_NONE || focus == STOP_PICTURE || (mods & (ZMOD_CTRL | ZMOD_ALT))) {
    if (vk == VK_ESCAPE) focus_set(STOP_NONE);
    return false;
  }
  if (vk == VK_ESCAPE) {
    focus_set(STOP_NONE);
    return false;
  }
  bool press = vk == VK_RETURN || vk == VK_SPACE;
  if (focus >= STOP_S && focus <= STOP_EPS) {
    if ((mods & ZMOD_REPEAT) && !(vk >= (int)VK_LEFT && vk <= (int)VK_DOWN)) return true;
    return slider_key(focus, vk, mods & ~ZMOD_REPEAT);
  }
  if (mods & ZMOD_REPEAT) return press;
  if (focus == STOP_PRESET || focus == STOP_UNITS) {
    bool next = vk == VK_RIGHT || vk == VK_DOWN, prev = vk == VK_LEFT || vk == VK_UP;
    if (!next && !prev) return false;
    user_key(focus == STOP_PRESET ? 'N' : 'U', prev ? ZMOD_SHIFT : 0);
    return true;
  }
  if (press) focus_click(focus, 0);
  return press;
}

void a11y_ring(const zsurface* f, bool on) {
  if (!on) {
    for (auto it = under.rbegin(); it != under.rend(); ++it) f->px[it->first] = it->second;
    under.clear();
    return;
  }
  if (focus == STOP_NONE) return;
  // The handles' boxes as drawn in this frame.
  if (focus == STOP_S || focus == STOP_U) acc.st = jsonread(zarnpagestate(PAGESTATE, MENU_H));
  int l, t, r, b, x0, y0, x1, y1;
  focus_rect(focus, &l, &t, &r, &b);
  // The edges of the rectangle's outer pixels, and a ring three of the program's pixels wide,
  // at least two device pixels, inside them.
  double f1 = user_scale();
  int half = (int)(f1 / 2);
  user_device(l, t, &x0, &y0);
  user_device(r - 1, b - 1, &x1, &y1);
  x0 -= half, y0 -= half, x1 += (int)std::ceil(f1 / 2), y1 += (int)std::ceil(f1 / 2);
  int w = std::max(2, (int)std::lround(3 * f1));
  band(f, x0, y0, x1, y0 + w);
  band(f, x0, y1 - w, x1, y1);
  band(f, x0, y0 + w, x0 + w, y1 - w);
  band(f, x1 - w, y0 + w, x1, y1 - w);
}
