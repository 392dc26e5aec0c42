// SPDX-License-Identifier: GPL-3.0-or-later
// menubar.cpp: the menu bar over the client area: the items of the menu resource left to right,
// each highlighted under the pointer, and a click (press and release on one item) as a command.
#include <cmath>
#include <cstring>
#include <vector>

#include "user/user.h"

namespace {

// One item of the bar: its command, its text, and its columns [left, right) in the bar.
struct item {
  int id;
  const char* text;
  char mnemonic;
  int left, right;
};

const COLORREF bar_bg = RGB(240, 240, 240);
const COLORREF bar_edge = RGB(204, 204, 204);
const COLORREF text_fg = RGB(20, 20, 20);
const COLORREF hot_bg = RGB(204, 232, 255);
const COLORREF pressed_bg = RGB(153, 201, 239);
const int pad = 8;     // pixels left and right of an item's text
const int font_h = 16; // height of the text cell

std::vector<item> items;
HDC bardc;
int barw = CLIENT_W; // the bar's width in the program's pixels
HFONT font;
int hot = -1;     // item under the pointer, or -1
int pressed = -1; // item the held button was pressed on, or -1
bool alt;         // Alt is held: the mnemonics are underlined

// The index of the item at window coordinates (x, y), or -1.
int item_at(int x, int y) {
  if (y < 0 || y >= MENU_H) return -1;
  for (size_t i = 0; i < items.size(); ++i)
    if (x >= items[i].left && x < items[i].right) return (int)i;
  return -1;
}

// Underlines the first place of the item's mnemonic in its text, just below the baseline.
void underline(const item& it) {
  const char* p = it.mnemonic ? strchr(it.text, it.mnemonic) : nullptr;
  if (!p) p = it.mnemonic ? strchr(it.text, it.mnemonic - 'A' + 'a') : nullptr;
  if (!p) return;
  int x0 = it.left + pad + gdi_text_width(bardc, it.text, (int)(p - it.text));
  int x1 = it.left + pad + gdi_text_width(bardc, it.text, (int)(p - it.text) + 1);
  int y = (MENU_H - 1 - font_h) / 2 + font_h - 2;
  gdi_fill(bardc, x0, y, x1, y + 1, text_fg);
}

// Draws the whole bar: background, the lower edge, each item with its highlight and text.
void draw() {
  if (!bardc) return;
  gdi_fill(bardc, 0, 0, barw, MENU_H - 1, bar_bg);
  gdi_fill(bardc, 0, MENU_H - 1, barw, MENU_H, bar_edge);
  for (size_t i = 0; i < items.size(); ++i) {
    const item& it = items[i];
    int k = (int)i;
    if (k == pressed && k == hot)
      gdi_fill(bardc, it.left, 0, it.right, MENU_H - 1, pressed_bg);
    else if (pressed < 0 && k == hot)
      gdi_fill(bardc, it.left, 0, it.right, MENU_H - 1, hot_bg);
    TextOutA(bardc, it.left + pad, (MENU_H - 1 - font_h) / 2, it.text, (int)strlen(it.text));
    if (alt) underline(it);
  }
}

// Changes the hot and pressed items, redrawing the bar when either changes.
void set_state(int h, int p) {
  if (h == hot && p == pressed) return;
  hot = h;
  pressed = p;
  draw();
}

} // namespace

// Makes the bar's context and font, lays the items out from x = 0, and draws the bar.
void menubar_init(const MENURES* res, const zsurface* bar, double f) {
  menubar_reset();
  bardc = gdi_dc_create(bar);
  gdi_dc_set_scale(bardc, f);
  barw = (int)std::ceil(bar->w / f);
  LOGFONTA lf{};
  lf.lfHeight = font_h;
  lf.lfWeight = 400;
  strcpy(lf.lfFaceName, "Arial");
  font = CreateFontIndirectA(&lf);
  SelectObject(bardc, font);
  SetBkMode(bardc, TRANSPARENT);
  SetTextColor(bardc, text_fg);
  int x = 0;
  for (int i = 0; res && i < res->nitems; ++i) {
    const MENUITEMRES& r = res->items[i];
    int w = gdi_text_width(bardc, r.text, (int)strlen(r.text)) + 2 * pad;
    items.push_back(item{r.id, r.text, r.mnemonic, x, x + w});
    x += w;
  }
  draw();
}

// The bar's context moves to the surface at the scale; the bar is drawn there.
void menubar_scale(const zsurface* bar, double f) {
  if (!bardc) return;
  gdi_dc_redraw(bardc, bar, f);
  barw = (int)std::ceil(bar->w / f);
  draw();
}

// Frees the context and the font and forgets the items and the highlight.
void menubar_reset(void) {
  if (font) DeleteObject(font);
  if (bardc) gdi_dc_delete(bardc);
  font = nullptr;
  bardc = nullptr;
  items.clear();
  hot = pressed = -1;
  alt = false;
}

// Hot tracking: the item under the pointer is highlighted (pressed look on the pressed item).
void menubar_move(int x, int y) {
  set_state(item_at(x, y), pressed);
}

// A press on an item gives it the pressed look until the release.
void menubar_press(int x, int y) {
  int i = item_at(x, y);
  set_state(i, i);
}

// The release ends the press: a click when it falls on the item that was pressed.
int menubar_release(int x, int y) {
  int i = item_at(x, y);
  int id = pressed >= 0 && i == pressed ? items[i].id : 0;
  set_state(i, -1);
  return id;
}

// The item's rectangle, found by its command identifier.
bool menubar_item_rect(int id, RECT* rc) {
  for (const item& it : items)
    if (it.id == id) {
      *rc = RECT{it.left, 0, it.right, MENU_H};
      return true;
    }
  return false;
}

// The item whose mnemonic is the letter, upper or lower case.
int menubar_mnemonic(int vk) {
  if (vk >= 'a' && vk <= 'z') vk -= 'a' - 'A';
  for (const item& it : items)
    if (it.mnemonic && it.mnemonic == vk) return it.id;
  return 0;
}

// Redraws the bar when Alt is pressed or let go.
void menubar_alt(bool held) {
  if (held == alt) return;
  alt = held;
  draw();
}
