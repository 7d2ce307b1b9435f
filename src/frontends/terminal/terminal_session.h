// The terminal as the game uses it, and as it is given back. Opening sets up
// ncurses; the destructor restores the terminal, and so do atexit and
// std::terminate should the program end another way. The signals that concern
// the terminal become bytes on a pipe (their handler does nothing else), so
// the UI loop deals with them outside any signal handler; the close signals
// are normally taken before that by the CloseSignalWatch.
#pragma once

#include <curses.h>
#include <signal.h>

#include <memory>
#include <string>
#include <vector>

namespace noughts {

class TerminalSession {
 public:
  // nullptr, with `error` saying why, when the terminal cannot be used.
  static std::unique_ptr<TerminalSession> Open(std::string& error);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Readable when a signal has arrived; TakeSignals returns them, oldest first.
  int signalFd() const;
  std::vector<int> TakeSignals();
  // Takes on the terminal's new size after SIGWINCH.
  void FollowResize();
  // Whether the terminal is set up for the game and its process group is the
  // terminal's foreground, as they stand now. While it is not (suspended,
  // continued in the background, or the terminal gone), nothing may be drawn
  // or read.
  bool Ours() const;
  // Who stops on a suspend: the whole job (the process group) for Ctrl+Z, as
  // the terminal's own suspend key would stop it, so that a shell script
  // running the game stops with it; this process alone for a stop signal,
  // which was sent to it alone.
  enum class Stopping { kWholeJob, kThisProcess };
  // Gives the terminal back if it is the game's, and stops; once continued,
  // TakeBack.
  void Suspend(Stopping who);
  // After any stop, and while the terminal is not the game's: in the
  // foreground, takes the terminal's settings, keypad mode and size anew (the
  // shell or a resize may have changed them) and returns true. In the
  // background it leaves the terminal alone, as touching it would stop the
  // process again.
  bool TakeBack();
  // For an end that cannot wait: the terminal's settings as they were found,
  // and the game's screen left, without any call that could wait on a
  // terminal that does not take output, whatever call the UI thread is stuck
  // in; nothing when the terminal has its own settings or is the shell's. Any
  // thread.
  static void RestoreWithoutWaiting();

  // While one lives, threads started get the terminal's signals blocked, so
  // that every such signal reaches the UI thread.
  class SignalsBlockedForNewThreads {
   public:
    SignalsBlockedForNewThreads();
    ~SignalsBlockedForNewThreads();
    SignalsBlockedForNewThreads(const SignalsBlockedForNewThreads&) = delete;
    SignalsBlockedForNewThreads& operator=(const SignalsBlockedForNewThreads&) = delete;

   private:
    sigset_t previous_;
  };

 private:
  explicit TerminalSession(SCREEN* screen) : screen_(screen) {}

  SCREEN* screen_;
};

}  // namespace noughts
