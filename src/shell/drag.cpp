// SPDX-License-Identifier: GPL-3.0-or-later
// drag.cpp: the two parameter handles: a press selects one, moves with the button held reshape.
#include "zarnwin.h"
#include "zarnmap.h"

// Pointer position of a mouse message: x and y as unsigned 16-bit values.
static void zarnxy(LPARAM lp, int32_t* x, int32_t* y) {
  *x = LOWORD((uintptr_t)lp);
  *y = HIWORD((uintptr_t)lp);
}

LRESULT zarnpress(LPARAM lp) {
  dragstate.knodrag = 0; // a new press: the one that ended a run was released before it
  int32_t x, y;
  zarnxy(lp, &x, &y);
  dragstate.ixlast = x;
  dragstate.iylast = y;
  POINT pt = {x, y};
  if (PtInRect(&dragstate.box1, pt)) dragstate.kdrag = 1;
  if (PtInRect(&dragstate.box2, pt)) dragstate.kdrag = 2;
  return 0;
}

// Width drag to pointer x: clamps x, sets ss from it and solves.
static void zarnwdrag(int32_t x) {
  const plotpar_t& p = plotpar;
  wellpar_t& w = wellpar;
  if (p.xsc == 0.0) return; // no mapping from pixels to lengths
  x = zarnwclamp(x, w.ww);
  dragstate.ixlast = x;
  w.ss = zarnpixx(x) - w.ww;
  zarneps(w.uu, w.ww, w.ss);
}

// Height drag to pointer y: clamps y to its range above the axis, sets uu and solves.
static void zarnhdrag(int32_t y) {
  const plotpar_t& p = plotpar;
  wellpar_t& w = wellpar;
  if (p.yscp == 0.0) return; // no mapping from pixels to energies
  y = zarnhclamp(y);
  dragstate.iylast = y;
  w.uu = zarnpixe(y);
  zarneps(w.uu, w.ww, w.ss);
}

// NOTE: only the release or a new press ends the swallowing of a run's press: a move without
// the button may have been queued before that press, as the real window delivers them.
LRESULT zarnmove(WPARAM wp, LPARAM lp) {
  if (!(wp & MK_LBUTTON) || dragstate.knodrag) return 0;
  int32_t x, y;
  zarnxy(lp, &x, &y);
  if (dragstate.kdrag == 1 && x != dragstate.ixlast)
    zarnwdrag(x);
  else if (dragstate.kdrag == 2 && y != dragstate.iylast)
    zarnhdrag(y);
  return 0;
}

bool zarnarrow(WPARAM vk, bool shift) {
  const plotpar_t& p = plotpar;
  const wellpar_t& w = wellpar;
  int32_t d = shift ? 10 : 1;
  if (vk != VK_LEFT && vk != VK_RIGHT && vk != VK_UP && vk != VK_DOWN) return false;
  if (!readout.ksolved) return true;
  // The pointer place of each handle, back from the shape: the drag mappings rounded back.
  if (vk == VK_LEFT || vk == VK_RIGHT) {
    if (p.xsc == 0.0) return true;
    int32_t x = itrunc(std::round(zarnwhx(w.ww, w.ss)));
    zarnwdrag(iclip((int64_t)x + (vk == VK_LEFT ? -d : d)));
  } else {
    if (p.yscp == 0.0) return true;
    int32_t y = itrunc(std::round(zarnhhy(w.uu)));
    zarnhdrag(iclip((int64_t)y + (vk == VK_UP ? -d : d)));
  }
  return true;
}

bool zarnwkey(WPARAM vk, bool shift) {
  const plotpar_t& p = plotpar;
  wellpar_t& w = wellpar;
  if (vk != VK_OEM_4 && vk != VK_OEM_6) return false;
  if (!readout.ksolved || !(p.xsc > 0)) return true;
  // From one pixel up to the width whose outer walls stand at the width handle's right clamp;
  // a step never goes past a clamp it would cross, nor jumps to one from beyond it.
  double pix = 1 / p.xsc, wmax = zarnpixx(zarnwright() + p.ix0p) - w.ss;
  double ww = w.ww + (vk == VK_OEM_4 ? -1 : 1) * (shift ? 10 : 1) * pix;
  if (vk == VK_OEM_6) ww = fmin(ww, fmax(w.ww, wmax));
  if (vk == VK_OEM_4) ww = fmax(ww, fmin(w.ww, pix));
  if (ww == w.ww) return true;
  w.ww = ww;
  zarneps(w.uu, w.ww, w.ss);
  dragstate.ixlast = itrunc(zarnwhx(w.ww, w.ss));
  return true;
}
