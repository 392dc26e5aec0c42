// SPDX-License-Identifier: GPL-3.0-or-later
// webread.cpp: what the page reads of the program, for its own elements (buttons, sliders, the
// spoken readout and the description of the picture): JSON texts, read-only. The menu bar's
// items come from the window layer; the rest the program writes (zarnpagestate, zarnpagereach).
// The page calls these while the program sleeps; nothing here draws or changes a record, but the
// speed an address asks for, which the page sets before the program starts (zw_speed), and the
// unit system the page chooses (zw_units).
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "backend.h"
#include "user/user.h"
#include "jsonstr.h"
#include "web/web.h"

extern "C" {

// The menu bar's items: id, text, Alt key and the centre of each in the frame.
EMSCRIPTEN_KEEPALIVE const char* zw_menu(void) {
  static std::string s;
  s = "[";
  const MENURES* m = menures;
  for (int i = 0; m && m->items && i < m->nitems; ++i) {
    const MENUITEMRES& it = m->items[i];
    RECT rc = {0, 0, 0, 0};
    menubar_item_rect(it.id, &rc);
    char key[2] = {it.mnemonic, 0}, b[64];
    s += i ? ",{\"id\":" : "{\"id\":";
    s += std::to_string(it.id) + ",\"text\":";
    zarnjsonstr(s, it.text);
    s += ",\"key\":";
    zarnjsonstr(s, key);
    std::snprintf(b, sizeof b, ",\"x\":%d,\"y\":%d}", (rc.left + rc.right) / 2,
                  (rc.top + rc.bottom) / 2);
    s += b;
  }
  s += ']';
  return s.c_str();
}

// The shape, levels, run and handles, in the page's frame.
EMSCRIPTEN_KEEPALIVE const char* zw_state(void) {
  return zarnpagestate(PAGESTATE, MENU_H);
}

// What the picture shows, for its description.
EMSCRIPTEN_KEEPALIVE const char* zw_picture(void) {
  return zarnpagestate(PAGEPICTURE, MENU_H);
}

// The lesson's controls (lesson.js).
EMSCRIPTEN_KEEPALIVE const char* zw_lesson(void) {
  return zarnpagestate(PAGELESSON, MENU_H);
}

// What the page says to someone who does not see the picture, as the window says it.
EMSCRIPTEN_KEEPALIVE const char* zw_say(void) {
  return zarnpagesay(MENU_H);
}

// The names of the presets and of the unit systems (the lesson's selects), also before the
// program starts.
EMSCRIPTEN_KEEPALIVE const char* zw_lists(void) {
  return zarnpagestate(PAGELISTS, MENU_H);
}

// The handles' reach for a well width and a barrier half-width (the page's address clamped).
EMSCRIPTEN_KEEPALIVE const char* zw_reach(double ww, double ss) {
  return zarnpagereach(ww, ss);
}

// Sets the speed of runs.
EMSCRIPTEN_KEEPALIVE void zw_speed(double f) {
  zarnpagespeed(f);
}

// Shows the numbers in the unit system of that name; 0, or -1 for an unknown name.
EMSCRIPTEN_KEEPALIVE int zw_units(const char* name) {
  return zarnpageunits(name);
}

// Sets the shape a preset is first solved in.
EMSCRIPTEN_KEEPALIVE void zw_shape(double uu, double ww, double ss) {
  zarnpageshape(uu, ww, ss);
}

} // extern "C"
