// SPDX-License-Identifier: GPL-3.0-or-later
// rect.h: the plain rectangle and point records shared by the program's records and the window
// layer. They carry no behaviour, so the physics code may hold them without knowing any window.
#pragma once
#include <cstdint>

// A rectangle in client pixels; a point (x, y) lies in it when left <= x < right, top <= y <
// bottom.
typedef struct tagRECT {
  int32_t left, top, right, bottom;
} RECT;

// A point in client pixels.
typedef struct tagPOINT {
  int32_t x, y;
} POINT;
