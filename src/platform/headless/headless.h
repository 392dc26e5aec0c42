// SPDX-License-Identifier: GPL-3.0-or-later
// headless.h: controls of the headless back end, for the tests and the replay tool. The program
// runs as in the real window, but its input comes from a script and nothing is shown.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "winapi.h"

// Appends a step to the script; steps run in order whenever the program waits for a message and
// its queue is empty. When the script is used up the window is closed, and then the quit message
// with code 0 ends the message loop.
void headless_push_call(std::function<void()> step);
// Appends a step that posts the message to the main window.
void headless_push_msg(UINT msg, WPARAM wp, LPARAM lp);
// Sets who answers GetAsyncKeyState(VK_LBUTTON): the function gets the number of the poll,
// counted from 1 since it was set. Null: the button state of the presses and releases so far.
void headless_set_button(std::function<SHORT(int poll)> answer);
// Number of button polls since headless_set_button was last called.
int headless_polls(void);
// Number of frames presented so far (the program's waits and button polls).
int headless_presents(void);
// Makes the display refresh every ms milliseconds (0, the default: nothing waits for it): a paced
// present then passes the clock on to its time.
void headless_set_refresh(double ms);
// A frame presented: when, on the clock of the waits, and a checksum of its pixels.
struct headless_shown {
  double ms;
  uint64_t sum;
};
// The frames presented while a refresh period was set, in order.
const std::vector<headless_shown>& headless_frames(void);
// Forgets the script, the button answers and the whole window layer's state.
void headless_reset(void);
