/*
 * Notes stop signals in the caller's StopSignal, which must outlive the handlers because they keep
 * a pointer to it.
 */
#include "app/stop_signals.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace zv {
namespace {

StopSignal* noted = nullptr;

extern "C" void NoteStopSignal(int number) {
  noted->number = number;
  noted->count = noted->count + 1;
  if (const int wake = noted->wake; wake >= 0) {
    // The interrupted code may still need its errno, which write can change.
    const int saved = errno;
    [[maybe_unused]] const ssize_t written = write(wake, "", 1);
    errno = saved;
  }
}

constexpr std::array kStopSignals = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

void CatchStopSignals(StopSignal& signal) {
  // Set first, as a signal can arrive once a handler is installed.
  noted = &signal;
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  // Restarted calls: the machine looks at the note within a frame anyway.
  action.sa_flags = SA_RESTART;
  for (const int number : kStopSignals) sigaction(number, &action, nullptr);
}

}  // namespace zv
