// SPDX-License-Identifier: GPL-3.0-or-later
// headless.cpp: the back end with no window: nothing is shown and nothing is waited for (its
// clock jumps over every wait). Input comes from a script of steps that the tests and the replay
// tool set up, and the left button's polls can be answered by a function of the poll's number.
// Implements: close (the end of the script asks for it), a clock that the timed waits move.
// Leaves out: showing (presents are counted and their pixels summed; a refresh period may be set
// for the pacing), key repeat (the script's keys come once each),
// scale (the frame stays at 1:1 unless a test lays it out anew).
#include <deque>

#include "backend.h"
#include "headless/headless.h"

namespace {

std::deque<std::function<void()>> script;
std::function<SHORT(int)> button;
int polls;
int presents;
bool closed;                       // the end of the script has asked the window to close
double clock_ms;                   // a clock of its own, which only the waits with a timeout move
double refresh_ms;                 // the display's refresh period, 0 when there is none
std::vector<headless_shown> shown; // the frames presented

} // namespace

// There is always a "display".
bool be_init(void) {
  return true;
}

// No window to open.
void be_open(const char*, int, int) {}

// Counts the frame instead of showing it; while a refresh period is set, also keeps its time and
// the sum of its pixels (FNV-1a).
void be_show(const zsurface* f) {
  ++presents;
  if (refresh_ms <= 0) return;
  uint64_t sum = 14695981039346656037ull;
  for (int y = 0; y < f->h; y++)
    for (int x = 0; x < f->w; x++)
      sum = (sum ^ f->px[(size_t)y * f->stride + x]) * 1099511628211ull;
  shown.push_back({clock_ms, sum});
}

// The refresh period set, 0 by default: nothing waits for the display.
double be_refresh_ms(void) {
  return refresh_ms;
}

// Passes the clock on to the refresh's time.
void be_wait_refresh(double due_ms) {
  if (due_ms > clock_ms) clock_ms = due_ms;
}

// A wait with a timeout passes it on the clock at once: no input comes then. A wait without end
// runs the next step of the script; once it is used up, the window is asked to close, and after
// that every such wait posts the quit message with code 0.
void be_pump(int timeout_ms) {
  if (timeout_ms >= 0) {
    clock_ms += timeout_ms;
    return;
  }
  if (!script.empty()) {
    std::function<void()> step = std::move(script.front());
    script.pop_front();
    step();
  } else if (!closed) {
    closed = true;
    user_close();
  } else {
    PostQuitMessage(0);
  }
}

// The clock of the waits.
double be_now_ms(void) {
  return clock_ms;
}

// A poll of the left button, answered by the set function when there is one.
bool be_button(SHORT* s) {
  ++polls;
  if (button) *s = button(polls);
  return (bool)button;
}

// Nothing to close.
void be_close(void) {}

// Appends a step to the script; a script that ends again closes the window again.
void headless_push_call(std::function<void()> step) {
  script.push_back(std::move(step));
  closed = false;
}

// Appends a step that posts the message to the main window.
void headless_push_msg(UINT msg, WPARAM wp, LPARAM lp) {
  headless_push_call([=] { PostMessageA(user_window(), msg, wp, lp); });
}

// Sets who answers the button polls, and counts them from 1 again.
void headless_set_button(std::function<SHORT(int poll)> answer) {
  button = std::move(answer);
  polls = 0;
}

// Polls since the answer was last set.
int headless_polls(void) {
  return polls;
}

// Frames presented so far.
int headless_presents(void) {
  return presents;
}

// Sets the display's refresh period.
void headless_set_refresh(double ms) {
  refresh_ms = ms;
}

// The frames presented so far.
const std::vector<headless_shown>& headless_frames(void) {
  return shown;
}

// Forgets the script, the answers, the counts, the refresh, the frames shown and the whole window
// layer's state.
void headless_reset(void) {
  script.clear();
  refresh_ms = 0;
  shown.clear();
  button = nullptr;
  polls = presents = 0;
  closed = false;
  clock_ms = 0;
  user_reset();
}
