// SPDX-License-Identifier: GPL-3.0-or-later
// keys.cpp: the keys of the window: P shows or hides the Re/Im panel, S saves the picture, D
// the samples, C switches the charts right of the plot, the arrows move the handles, [ and ]
// change the well width; +, - and F set the speed, N and U choose a preset and a unit system,
// , . and 0 set the bias; ? and F1 show the list of keys.
#include "zarnunits.h"
#include "zarnwin.h"

// Shows the panel at once for the frame on the window; later frames draw it first.
static void zarnshow(void) {
  tdstate.kpanel = 1;
  if (frame.step > 0) zarnpri(frame.step);
}

// Hides the panel: the stationary plot of the last solve is drawn again over it, from the
// samples as they are (no new solve), then the frame on the window and the readout.
static void zarnhide(void) {
  tdstate.kpanel = 0;
  if (!readout.ksolved) return;
  zarnplot(&eigsol, &dragstate.box1, &dragstate.box2);
  if (frame.step > 0) zarnpsq(frame.step);
  zarnread();
}

bool zarnlistkey(WPARAM vk) {
  return vk == VK_OEM_2 || vk == VK_F1;
}

// Shows the list of keys over the picture, keeping the picture under it to be put back.
static void zarnlistshow(void) {
  if (tdstate.klist) return;
  SaveDCPicture(drawobj.hdc);
  zarnkeylist();
  tdstate.klist = 1;
}

// NOTE: a new scale while the list was shown may bring the magnifier or take it away.
bool zarnlistclose(void) {
  if (!tdstate.klist) return false;
  tdstate.klist = 0;
  RestoreDCPicture(drawobj.hdc);
  zarnrescale();
  return true;
}

bool zarnkey(WPARAM vk) {
  if (vk == 'P' && tdstate.kpanel == 1)
    zarnhide();
  else if (vk == 'P')
    zarnshow();
  else if (vk == 'S')
    zarnsave();
  else if (vk == 'D')
    zarndata();
  else if (vk == 'C')
    zarnsidekey();
  else if (zarnlistkey(vk))
    zarnlistshow();
  else if (!zarnspeedkey(vk) && !zarnlessonkey(vk, GetKeyState(VK_SHIFT) < 0) &&
           !zarnbiaskey(vk, GetKeyState(VK_SHIFT) < 0))
    return zarnarrow(vk, GetKeyState(VK_SHIFT) < 0) || zarnwkey(vk, GetKeyState(VK_SHIFT) < 0);
  return true;
}
