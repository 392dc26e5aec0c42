// sdlsig.cpp: SIGINT and SIGTERM become a request to close the window. The handler only writes a
// byte into a pipe; a thread reads it and pushes SDL_QUIT, which wakes the back end wherever it
// waits for events and reaches the layer as a close request at the next pump.
//
// SDL's own handlers are turned off (SDL_HINT_NO_SIGNAL_HANDLERS): they only raise a flag that
// SDL reads when it next pumps events, so a signal that comes while the program sleeps in
// SDL_WaitEvent is seen only at the next event of the display, which may never come.
#include <cerrno>
#include <csignal>
#include <thread>
#include <unistd.h>

#include "sdl/sdlwin.h"

namespace {

int fds[2] = {-1, -1}; // read and write end of the pipe
std::thread reader;
const int sigs[] = {SIGINT, SIGTERM};

// Writes a 1 into the pipe.
extern "C" void on_signal(int) {
  int saved = errno;
  char c = 1;
  ssize_t n = write(fds[1], &c, 1);
  (void)n;
  errno = saved;
}

// Pushes SDL_QUIT for every 1 read; ends at a 0 or when the pipe is closed.
void forward() {
  char c;
  while (read(fds[0], &c, 1) == 1 && c) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }
}

} // namespace

// Opens the pipe, starts the thread, then installs the handler for both signals.
// NOTE: the handler acts once; a second signal ends the program at once, by its default action,
// so a program that no longer answers can still be stopped.
void sig_start(void) {
  if (fds[0] >= 0 || pipe(fds) != 0) return;
  reader = std::thread(forward);
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sa.sa_flags = SA_RESTART | SA_RESETHAND;
  sigemptyset(&sa.sa_mask);
  for (int s : sigs) sigaction(s, &sa, nullptr);
}

// Restores the default actions, then tells the thread to end and waits for it.
void sig_stop(void) {
  if (fds[0] < 0) return;
  for (int s : sigs) signal(s, SIG_DFL);
  char c = 0;
  ssize_t n = write(fds[1], &c, 1);
  (void)n;
  reader.join();
  close(fds[0]);
  close(fds[1]);
  fds[0] = fds[1] = -1;
}
