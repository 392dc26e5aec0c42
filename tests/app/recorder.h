// SPDX-License-Identifier: GPL-3.0-or-later
// recorder.h: a window system that records every drawing call instead of drawing, for tests of
// what the program draws and in which order. Messages come from a list the test gives.
#pragma once
#include <string>
#include <vector>

#include "zarnwin.h"

// One recorded call: its name, its numbers, and its text (for TextOutA).
struct rcall {
  std::string op; // "PatBlt", "Pen", "Font", "Color", "Rect", "Move", "Line", "Text", ...
  std::vector<long long> a;
  std::string text;
};

extern std::vector<rcall> rlog;
// Messages GetMessageA hands out, in order, before it reports the quit message.
extern std::vector<MSG> rqueue;
// A fake clock in microseconds, which only MsgWaitForMultipleObjects moves; the time at which
// input comes and ends such a wait (-1: never); and what GetAsyncKeyState then answers (its
// fresh-press bit once).
extern long long rclock, rwake;
extern SHORT rbutton;

// Forgets the log, the queue, the objects, the quit state and the clock.
void rreset(void);
// Number of calls named op in the log.
int rcount(const std::string& op);
