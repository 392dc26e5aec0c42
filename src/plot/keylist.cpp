// SPDX-License-Identifier: GPL-3.0-or-later
// keylist.cpp: the program's list of keys, from which both zarn --help and the list the window
// shows over the picture (? or F1) are made, and the drawing of that list.
#include "zarnunits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// The last preset, after which N comes to the file's own well.
static const char* zarnlastpreset(void) {
  int i = 0;
  while (zarnpresetname(i + 1)) ++i;
  return zarnpresetname(i);
}

// The rows on N and U name the presets and the unit systems from their tables.
static const std::string nwhat = std::string("the next, the previous preset; after ") +
                                 zarnlastpreset() + " the file's well",
                         uwhat = "the next, the previous units: " + zarnnames(true, ", ");

const keyrow_t zarnkeys[NKEYS] = {
    {"Esc", "ends a run"},
    {"Left, Right", "move the barrier's width handle (ten pixels with Shift)"},
    {"Up, Down", "move the barrier's height handle (ten pixels with Shift)"},
    {"[, ]", "the wells' width narrower, wider (ten pixels with Shift)"},
    {"+, -", "double, halve the run's speed"},
    {"F", "the speed at which one period lasts 4 s"},
    {"N, Shift+N", nwhat.c_str()},
    {"U, Shift+U", uwhat.c_str()},
    {", and ., 0", "the bias eps a step down, up (ten with Shift); 0 sets it to 0"},
    {"P", "shows or hides the Re/Im panel"},
    {"C", "the chart of the levels against the bias, or the splitting chart"},
    {"S", "saves the picture (PNG)"},
    {"D", "saves the samples (CSV)"},
    {"?, F1", "the list of keys over the picture"},
    {"mouse", "drag the white boxes on the potential with the left button"},
};

const char* const zarnrunkeys[2] = {
    "During a run a press, Esc, the menu's keys, N, ? and F1 end it;",
    "S, D, P, U and the speed keys act at once, the other keys after it.",
};

// The list's colours: its box, the box's edge, the keys, and what they do.
static const COLORREF LISTBOX = 0x202020, LISTEDGE = 0xFFFFFF, LISTKEY = 0xFFFFFF,
                      LISTWHAT = 0xC8C8C8;
// The box's margin, the first row's place below its top, the rows' spacing, the gap between the
// key column and the texts, the room the title takes on its row.
enum { LISTPAD = 16, LISTTOP = 40, LISTROW = 20, LISTGAP = 24, LISTTITLE = 80 };

// Writes text in the font and the colour c, the top-left of its cell at (x, y).
static void zarnlisttext(HFONT font, int32_t x, int32_t y, COLORREF c, const char* text) {
  SelectObject(drawobj.hdc, font);
  SetTextColor(drawobj.hdc, c);
  TextOutA(drawobj.hdc, x, y, text, (int)strlen(text));
}

// Width of text in the small font.
static int32_t zarnlistwidth(const char* text) {
  return zarnwidth(text, strlen(text));
}

// NOTE: drawn with the text calls themselves, not zarntext: the list is no part of the band.
void zarnkeylist(void) {
  HDC hdc = drawobj.hdc;
  const MENURES& menu = menures[0];
  enum { NMENU = 8 };
  int nmenu = std::min(menu.nitems, (int)NMENU);
  char alt[NMENU][16];
  static const char close[] = "any key closes this list";
  // The key column is as wide as its widest name, the box as its widest row (the title's row:
  // "Keys" in the larger font, room of LISTTITLE for it, and the note on closing), the box
  // centred on the picture (as wide and as high as the readout reaches).
  int32_t wk = 0, ww = 0, wr = LISTTITLE + zarnlistwidth(close);
  for (int i = 0; i < nmenu; ++i) {
    snprintf(alt[i], sizeof alt[i], "Alt+%c", menu.items[i].mnemonic);
    wk = std::max(wk, zarnlistwidth(alt[i]));
    ww = std::max(ww, zarnlistwidth(menu.items[i].text));
  }
  for (const keyrow_t& k : zarnkeys) {
    wk = std::max(wk, zarnlistwidth(k.keys));
    ww = std::max(ww, zarnlistwidth(k.what));
  }
  for (const char* line : zarnrunkeys) wr = std::max(wr, zarnlistwidth(line));
  int32_t w = 2 * LISTPAD + std::max(wk + LISTGAP + ww, wr);
  int32_t h = LISTTOP + LISTROW * (nmenu + NKEYS + 2) + 8 + LISTPAD / 2;
  int32_t x0 = (zarnarea[AREAD].right - w) / 2, y0 = (zarnarea[AREAD].bottom - h) / 2;
  HBRUSH box = CreateSolidBrush(LISTBOX);
  HPEN edge = CreatePen(PS_SOLID, 1, LISTEDGE);
  SelectObject(hdc, box);
  SelectObject(hdc, edge);
  Rectangle(hdc, x0, y0, x0 + w, y0 + h);
  DeleteObject(box);
  DeleteObject(edge);
  int32_t x = x0 + LISTPAD, xw = x + wk + LISTGAP, y = y0 + LISTTOP;
  zarnlisttext(drawobj.arial, x, y0 + 10, LISTKEY, "Keys");
  zarnlisttext(drawobj.small, x0 + w - LISTPAD - zarnlistwidth(close), y0 + 14, LISTWHAT, close);
  for (int i = 0; i < nmenu; ++i, y += LISTROW) {
    zarnlisttext(drawobj.small, x, y, LISTKEY, alt[i]);
    zarnlisttext(drawobj.small, xw, y, LISTWHAT, menu.items[i].text);
  }
  for (const keyrow_t& k : zarnkeys) {
    zarnlisttext(drawobj.small, x, y, LISTKEY, k.keys);
    zarnlisttext(drawobj.small, xw, y, LISTWHAT, k.what);
    y += LISTROW;
  }
  y += 8;
  for (const char* line : zarnrunkeys) {
    zarnlisttext(drawobj.small, x, y, LISTWHAT, line);
    y += LISTROW;
  }
}
