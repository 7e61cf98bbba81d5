// signal_on open[:N]|create PATH SIGNAL SECONDS -- PROGRAM ARGS...
// Starts the program and sends it SIGNAL (a number) the moment PATH is opened ("open", a file;
// "open:2" its second opening, by whichever process) or a temporary file (*.tmp~) is made in
// the directory PATH ("create"); then waits for it
// and ends with its exit code, 128 + the signal's number when a signal ended it. Nothing
// happening within SECONDS kills it: exit 124. Prints "signalled" when it sent the signal.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
  if (argc < 7 || std::string_view(argv[5]) != "--") {
    std::fprintf(stderr, "usage: signal_on open[:N]|create PATH SIGNAL SECONDS -- PROGRAM ARGS...\n");
    return 2;
  }
  const std::string_view event = argv[1];
  const bool create = event == "create";
  int opens = event.starts_with("open:") ? std::atoi(argv[1] + 5) : 1;
  const int signal = std::atoi(argv[3]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[4]));
  const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (watch < 0 || inotify_add_watch(watch, argv[2], create ? IN_CREATE : IN_OPEN) < 0) {
    std::perror(argv[2]);
    return 2;
  }
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[6], argv + 6);
    std::perror(argv[6]);
    _exit(127);
  }
  bool sent = false;
  int status = 0;
  for (;;) {
    if (waitpid(child, &status, WNOHANG) == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      std::fprintf(stderr, "signal_on: nothing happened in time\n");
      return 124;
    }
    pollfd p{watch, POLLIN, 0};
    if (poll(&p, 1, 10) <= 0) continue;
    alignas(inotify_event) char buffer[4096];
    const ssize_t n = read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      const std::string_view name = e->len ? std::string_view(e->name) : std::string_view();
      if (!sent && (create ? name.ends_with(".tmp~") : --opens <= 0)) {
        kill(child, signal);
        sent = true;
        std::printf("signalled\n");
        std::fflush(stdout);
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
