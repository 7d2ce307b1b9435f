#include "frontends/terminal/ui_loop.h"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <vector>

#include "frontends/terminal/terminal_keys.h"
#include "frontends/terminal/terminal_view.h"

namespace noughts {
namespace {

static_assert(kTerminalKeyEnter == KEY_ENTER);
static_assert(kTerminalKeyBackspace == KEY_BACKSPACE);
static_assert(kTerminalNamedKeyBase == KEY_CODE_YES);

// About two frames of a 60 Hz display: quick enough to follow the game's
// screen while it runs.
constexpr int kFrameMs = 33;
// How often a game in the background looks whether it is in the foreground
// again: soon enough to seem at once after `fg`.
constexpr int kBackgroundLookMs = 100;

class UiLoop {
 public:
  UiLoop(TerminalSession& session, UiThreadFrontend& frontend, Platform& platform)
      : session_(session), frontend_(frontend), platform_(platform) {}

  // True when the terminal went away.
  bool Run() {
    for (;;) {
      UiThreadFrontend::Status status = frontend_.CurrentStatus();
      if (status.programEnded) return inputGone_;
      if (!session_.Ours()) {
        // In the background the terminal is the shell's. `fg` sends no
        // continue to a job that runs, so look whether it has come back.
        WaitForEvents(kBackgroundLookMs);
        if (session_.TakeBack()) view_.Invalidate();
        continue;
      }
      auto now = TerminalView::Clock::now();
      view_.Show(platform_.screen().Snapshot(), status.box, now);
      TellWhatIsSeen(status);
      WaitForEvents(status.gameWaiting ? view_.MillisecondsToNextBlink(now) : kFrameMs);
    }
  }

 private:
  // Keys typed while the game's screen cannot be seen are kept until it can,
  // so that nothing is answered blind.
  void TellWhatIsSeen(const UiThreadFrontend::Status& status) {
    if (view_.Fits()) {
      frontend_.ScreenShown(status, platform_);
    } else {
      frontend_.ScreenHidden();
    }
  }

  // The terminal is watched for keys while it is the game's, and for its end
  // (a hang-up, a closed terminal) always: a game in the background whose
  // terminal is gone ends too.
  void WaitForEvents(int timeoutMs) {
    short keyEvents = session_.Ours() ? POLLIN : 0;
    pollfd fds[] = {{session_.signalFd(), POLLIN, 0},
                    {frontend_.wakeFd(), POLLIN, 0},
                    {inputGone_ ? -1 : STDIN_FILENO, keyEvents, 0}};
    if (poll(fds, 3, timeoutMs) <= 0) return;  // timeout, or a signal (read below)
    if (fds[0].revents & POLLIN) HandleSignals();
    if (fds[1].revents & POLLIN) frontend_.DrainWakes();
    bool gone = fds[2].revents & (POLLHUP | POLLERR | POLLNVAL);
    // A signal handled just now may have given the terminal up: reading it
    // from the background would stop the game, or leave the shell's keypad in
    // the game's mode.
    if ((fds[2].revents & POLLIN) && session_.Ours() && ReadKeys() && !gone) {
      session_.Suspend(TerminalSession::Stopping::kWholeJob);
      view_.Invalidate();
    }
    if (gone) {
      // Nothing can be typed or shown any more.
      inputGone_ = true;
      frontend_.Close(platform_);
    }
  }

  void HandleSignals() {
    for (int number : session_.TakeSignals()) {
      switch (number) {
        case SIGWINCH:
          if (!session_.Ours()) break;  // taken anew when continued
          session_.FollowResize();
          view_.Invalidate();
          break;
        case SIGTSTP:
          // Keys still waiting in the terminal would go to the shell.
          if (session_.Ours()) ReadKeys();
          session_.Suspend(TerminalSession::Stopping::kThisProcess);
          view_.Invalidate();
          break;
        case SIGCONT:
          session_.TakeBack();
          view_.Invalidate();
          break;
        default:
          frontend_.Close(platform_);
          break;
      }
    }
  }

  // Everything typed so far goes to the game at once, so that a paste is
  // handed over as one burst. Returns true when it stopped at Ctrl+Z: the keys
  // typed after it are left to whoever reads the terminal next.
  bool ReadKeys() {
    std::vector<Key> keys;
    int code = getch();
    for (; code != ERR && code != kTerminalSuspendCode; code = getch()) {
      if (code == KEY_RESIZE) {
        view_.Invalidate();
        continue;
      }
      keys.push_back(KeyFromTerminalCode(code));
    }
    if (!keys.empty()) frontend_.KeysTyped(keys, platform_);
    return code == kTerminalSuspendCode;
  }

  TerminalSession& session_;
  UiThreadFrontend& frontend_;
  Platform& platform_;
  TerminalView view_;
  bool inputGone_ = false;
};

}  // namespace

bool RunUiLoop(TerminalSession& session, UiThreadFrontend& frontend, Platform& platform) {
  return UiLoop(session, frontend, platform).Run();
}

}  // namespace noughts
