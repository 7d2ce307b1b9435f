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
  // Ctrl+Z: gives the terminal back and stops the process; once it is
  // continued, takes the terminal again (Resume) before any key is read.
  void Suspend();
  // After any stop: the terminal's settings and keypad mode as the game needs
  // them again, in case the shell changed them meanwhile.
  void Resume();
  // For an end that cannot wait: the terminal's settings as they were found,
  // and the game's screen left, without any call that could wait on a
  // terminal that does not take output. Any thread.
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
