// SPDX-License-Identifier: GPL-3.0-or-later
// menuxy.cpp: prints "X Y", the window coordinates of the centre of the menu item with the command
// identifier given, as the window lays out the program's menu bar; for scripts that click it.
#include <cstdio>
#include <cstdlib>

#include "headless/headless.h"
#include "user/user.h"

// The window's procedure: the default handling only.
static LRESULT proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// Makes the window headless and prints the item's centre; status 1 for an unknown item.
int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: menuxy ID\n");
    return 2;
  }
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = "ZARN";
  wc.lpszMenuName = "ZARN";
  RegisterClassA(&wc);
  CreateWindowExA(0, "ZARN", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  RECT r;
  if (!menubar_item_rect(atoi(argv[1]), &r)) {
    fprintf(stderr, "menuxy: the menu bar has no item %s\n", argv[1]);
    return 1;
  }
  printf("%d %d\n", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  return 0;
}
