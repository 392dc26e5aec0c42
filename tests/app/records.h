// SPDX-License-Identifier: GPL-3.0-or-later
// records.h: every shared record of the program back to its state at start.
#pragma once
#include "zarnwin.h"

// Zeroes the records, as static storage is at program start, and forgets the drawing objects.
inline void zarnzero(void) {
  zarnrestart();
  drawobj = {};
}
