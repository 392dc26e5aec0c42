// records.h: every shared record of the program back to its state at start.
#pragma once
#include <cstring>

#include "zarnwin.h"

// Zeroes the records, as static storage is at program start (the trace is left as it is).
inline void zarnzero(void) {
  wellpar = {};
  plotpar = {};
  std::memset(clrref, 0, sizeof clrref);
  eigsol = {};
  tdstate = {};
  dragstate = {};
  drawobj = {};
  readout = {};
  kprlv = 0;
}
