// SPDX-License-Identifier: GPL-3.0-or-later
// user.h: inside the window layer, what the window and message part and the menu bar share. The
// menu bar lives in the top MENU_H rows of the frame; it draws itself there and turns a click on
// one of its items into a command identifier.
#pragma once
#include "backend.h"

// Lays out the items of the menu resource (null: an empty bar) and draws the bar into the surface
// at scale f.
void menubar_init(const MENURES* res, const zsurface* bar, double f);
// Draws the bar again into the surface, which may have changed, at scale f.
void menubar_scale(const zsurface* bar, double f);
// Frees the bar's drawing objects and forgets its items.
void menubar_reset(void);
// The pointer moved to window coordinates (x, y): hot tracking and the pressed look follow it.
void menubar_move(int x, int y);
// A left press at (x, y) inside the bar: the item under it, if any, takes the pressed look.
void menubar_press(int x, int y);
// The release that ends a press begun in the bar: the identifier of the clicked item when the
// press and the release fell on the same item, 0 otherwise.
int menubar_release(int x, int y);
// The bar's rectangle of the item with this command identifier, in window coordinates; false when
// the bar has no such item.
bool menubar_item_rect(int id, RECT* rc);
// The command identifier of the item whose mnemonic is the letter vk, or 0.
int menubar_mnemonic(int vk);
// Alt held or not: the mnemonics are underlined while it is.
void menubar_alt(bool held);
