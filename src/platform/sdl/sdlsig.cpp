// SPDX-License-Identifier: GPL-3.0-or-later
// sdlsig.cpp: SIGINT and SIGTERM become a request to close the window. The handler only writes a
// byte into a pipe. On X11 the back end watches the pipe while it waits and reads it at each pump;
// elsewhere a thread reads it and pushes SDL_QUIT, which wakes SDL's wait for events and reaches
// the layer as a close request at the next pump.
//
// SDL's own handlers are turned off (SDL_HINT_NO_SIGNAL_HANDLERS): they only raise a flag that
// SDL reads when it next pumps events, so a signal that comes while the program sleeps in
// SDL_WaitEvent is seen only at the next event of the display, which may never come.
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "sdl/sdlwin.h"

namespace {

int fds[2] = {-1, -1}; // read and write end of the pipe
std::mutex pushing;    // held while an event is pushed, and while the signals are given back
bool on;               // the signals are ours: their bytes become events
bool threaded;         // the thread reads the pipe
const int sigs[] = {SIGINT, SIGTERM};

// Writes a byte into the pipe (never waiting: a full pipe has bytes enough).
extern "C" void on_signal(int) {
  int saved = errno;
  char c = 1;
  ssize_t n = write(fds[1], &c, 1);
  (void)n;
  errno = saved;
}

// Pushes SDL_QUIT for every byte read while the signals are ours.
void forward() {
  for (char c; read(fds[0], &c, 1) == 1;) {
    std::lock_guard<std::mutex> hold(pushing);
    if (!on) continue;
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }
}

} // namespace

// Installs the handler for both signals; the first time also opens the pipe, and with thread set
// starts the thread, which lives as long as the program.
// NOTE: the handler acts once; a second signal ends the program at once, by its default action,
// so a program that no longer answers can still be stopped.
void sig_start(bool thread) {
  if (fds[0] < 0) {
    if (pipe(fds) != 0) return;
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    threaded = thread;
    if (thread)
      std::thread(forward).detach();
    else
      fcntl(fds[0], F_SETFL, O_NONBLOCK);
  }
  {
    std::lock_guard<std::mutex> hold(pushing);
    on = true;
  }
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sa.sa_flags = SA_RESTART | SA_RESETHAND;
  sigemptyset(&sa.sa_mask);
  for (int s : sigs) sigaction(s, &sa, nullptr);
}

// The pipe's read end, unless the thread reads it.
int sig_fd(void) {
  return threaded ? -1 : fds[0];
}

// Empties the pipe; true when it held a byte while the signals were ours.
bool sig_taken(void) {
  if (threaded || fds[0] < 0) return false;
  char buf[16];
  bool any = false;
  while (read(fds[0], buf, sizeof buf) > 0) any = true;
  return any && on;
}

// Restores the default actions, and waits for an event being pushed, so that SDL can be closed.
void sig_stop(void) {
  for (int s : sigs) signal(s, SIG_DFL);
  std::lock_guard<std::mutex> hold(pushing);
  on = false;
}
