// The close signals (SIGINT from Ctrl+C, SIGTERM, SIGHUP from a closed
// terminal, SIGQUIT) are taken by a thread of their own rather than by a
// thread that draws, which may be stuck on a terminal that has stopped taking
// output, or in a window's modal box. A close signal closes the game; when the
// program has not ended soon after, a save under way is let finish, then the
// program's last words are said (such as the terminal's settings put back)
// without waiting on anything, and the process ends at once. Either way the
// process ends as killed by that signal, so that a shell or a script can tell
// an interrupt from a quit.
#pragma once

#include <signal.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/wake_descriptor.h"

namespace noughts {

class CloseSignalWatch {
 public:
  // How long after a close signal the program may take to end by itself.
  static constexpr std::chrono::milliseconds kGrace{700};

  // What the watch does, on its own thread.
  struct Actions {
    // A close signal has come: the game is to close.
    std::function<void()> close;
    // The grace is over: waits for work that must not be cut; true when it had
    // to wait (the program then has the grace again).
    std::function<bool()> finishWork;
    // Given the signal's number; must end the process.
    std::function<void(int)> endNow;
  };

  // Blocks the close signals in the calling thread, and so in every thread it
  // starts afterwards: create the watch before any other thread. One that
  // comes before Start waits for it.
  CloseSignalWatch();
  ~CloseSignalWatch();  // as Stop
  CloseSignalWatch(const CloseSignalWatch&) = delete;
  CloseSignalWatch& operator=(const CloseSignalWatch&) = delete;

  void Start(Actions actions);
  // The program has ended by itself: the watch stops. Returns the number of
  // the close signal it took, or else of one that has come meanwhile, so that
  // a signal that comes as the program ends is not lost; 0 for none.
  int Stop();

  static const sigset_t& CloseSignals();

 private:
  void Watch();
  int PendingSignal();

  Actions actions_;
  std::atomic<int> signalTaken_ = 0;
  int signalFd_ = -1;
  WakeDescriptor stop_;
  std::thread thread_;
};

// Ends the process with the status of one killed by `signal` (128 plus its
// number), without a core file for SIGQUIT. Any thread.
[[noreturn]] void EndAsSignalled(int signal);

// The exit code, unless a close signal ended the program (see Stop): the
// process then ends as killed by it.
int ExitCodeUnlessSignalled(int exitCode, int signal);

}  // namespace noughts
