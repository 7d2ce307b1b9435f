// The close signals (SIGINT from Ctrl+C, SIGTERM, SIGHUP from a closed
// terminal, SIGQUIT) are taken by a thread of their own rather than by the UI
// thread, which may be stuck writing to a terminal that has stopped taking
// output. A close signal closes the game; when the program has not ended soon
// after, the terminal's settings are put back without waiting on the
// terminal, and the process ends at once.
#pragma once

#include <signal.h>

#include <chrono>
#include <functional>
#include <thread>

namespace noughts {

class CloseSignalWatch {
 public:
  // How long after a close signal the program may take to end by itself.
  static constexpr std::chrono::milliseconds kGrace{700};

  // Blocks the close signals in the calling thread, and so in every thread it
  // starts afterwards: create the watch before any other thread. `close` runs
  // on the watch's thread; `endNow` runs there once the grace is over and
  // must end the process.
  CloseSignalWatch(std::function<void()> close, std::function<void()> endNow);
  // The program has ended by itself: the watch stops.
  ~CloseSignalWatch();
  CloseSignalWatch(const CloseSignalWatch&) = delete;
  CloseSignalWatch& operator=(const CloseSignalWatch&) = delete;

  static const sigset_t& CloseSignals();

 private:
  void Watch();

  std::function<void()> close_;
  std::function<void()> endNow_;
  int signalFd_ = -1;
  int stopFd_ = -1;
  std::thread thread_;
};

}  // namespace noughts
