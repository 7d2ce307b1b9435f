// The close signals (SIGINT from Ctrl+C, SIGTERM, SIGHUP from a closed
// terminal, SIGQUIT) are taken by a thread of their own rather than by the UI
// thread, which may be stuck writing to a terminal that has stopped taking
// output. A close signal closes the game; when the program has not ended soon
// after, a save under way is let finish, then the terminal's settings are put
// back without waiting on the terminal, and the process ends at once. Either
// way the process ends as killed by that signal, so that a shell or a script
// can tell an interrupt from a quit.
#pragma once

#include <signal.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace noughts {

class CloseSignalWatch {
 public:
  // How long after a close signal the program may take to end by itself.
  static constexpr std::chrono::milliseconds kGrace{700};

  // Blocks the close signals in the calling thread, and so in every thread it
  // starts afterwards: create the watch before any other thread. On the
  // watch's thread: `close` runs when a close signal comes; once the grace is
  // over, `finishWork` waits for work that must not be cut (true when it had
  // to wait: the program then has the grace again), and `endNow` is given the
  // signal's number and must end the process.
  CloseSignalWatch(std::function<void()> close, std::function<bool()> finishWork,
                   std::function<void(int)> endNow);
  // The program has ended by itself: the watch stops.
  ~CloseSignalWatch();
  CloseSignalWatch(const CloseSignalWatch&) = delete;
  CloseSignalWatch& operator=(const CloseSignalWatch&) = delete;

  // The number of the close signal taken, or 0.
  int SignalTaken() const { return signalTaken_; }
  static const sigset_t& CloseSignals();

 private:
  void Watch();

  std::function<void()> close_;
  std::function<bool()> finishWork_;
  std::function<void(int)> endNow_;
  std::atomic<int> signalTaken_ = 0;
  int signalFd_ = -1;
  int stopFd_ = -1;
  std::thread thread_;
};

// Ends the process with the status of one killed by `signal` (128 plus its
// number), without a core file for SIGQUIT. Any thread.
[[noreturn]] void EndAsSignalled(int signal);

}  // namespace noughts
