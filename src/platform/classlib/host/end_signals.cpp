/*
 * Turns SIGTERM, SIGHUP and SIGINT into an ordinary call from the event loop. The signal handler
 * only writes the signal's number into a pipe. FLTK watches the read end and runs the stored
 * callback, after which the signal is raised again with its default action.
 */
#include "platform/classlib/host/end_signals.h"

#include <FL/Fl.H>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

int signalPipe[2] = {-1, -1};
std::function<void()> endHandler;

// Only what is safe in a signal handler: one byte down the pipe.
void NoteSignal(int signal) {
  const int savedErrno = errno;
  const char number = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &number, 1);
  errno = savedErrno;
}

void EndOnSignal(FL_SOCKET, void*) {
  char number = 0;
  if (read(signalPipe[0], &number, 1) != 1)
    return;
  endHandler();
  std::signal(number, SIG_DFL);
  std::raise(number);
}

} // namespace

void CatchEndSignals(std::function<void()> onEnd) {
  // Non-blocking, so a full pipe makes the handler's write fail instead of hanging the program.
  if (signalPipe[0] >= 0 || pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
    return;
  endHandler = std::move(onEnd);
  Fl::add_fd(signalPipe[0], FL_READ, EndOnSignal);
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kEndSignals)
    sigaction(signal, &action, nullptr);
}
