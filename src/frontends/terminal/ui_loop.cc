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

class UiLoop {
 public:
  UiLoop(TerminalSession& session, UiThreadFrontend& frontend, Platform& platform)
      : session_(session), frontend_(frontend), platform_(platform) {}

  void Run() {
    for (;;) {
      UiThreadFrontend::Status status = frontend_.CurrentStatus();
      if (status.programEnded) return;
      auto now = TerminalView::Clock::now();
      view_.Show(platform_.screen().Snapshot(), status.box, now);
      WaitForEvents(status.gameWaiting ? view_.MillisecondsToNextBlink(now) : kFrameMs);
    }
  }

 private:
  void WaitForEvents(int timeoutMs) {
    // While the screen cannot be seen, typed keys wait in the terminal until
    // it can: nothing is answered blind. A hang-up is still noticed.
    short keyEvents = view_.Fits() ? POLLIN : 0;
    pollfd fds[] = {{session_.signalFd(), POLLIN, 0},
                    {frontend_.wakeFd(), POLLIN, 0},
                    {inputGone_ ? -1 : STDIN_FILENO, keyEvents, 0}};
    if (poll(fds, 3, timeoutMs) <= 0) return;  // timeout, or a signal (read below)
    if (fds[0].revents & POLLIN) HandleSignals();
    if (fds[1].revents & POLLIN) frontend_.DrainWakes();
    if (fds[2].revents & POLLIN) ReadKeys();
    if (fds[2].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      // The terminal is gone: nothing can be typed or shown any more.
      inputGone_ = true;
      frontend_.Close(platform_);
    }
  }

  void HandleSignals() {
    for (int number : session_.TakeSignals()) {
      switch (number) {
        case SIGWINCH:
          session_.FollowResize();
          view_.Invalidate();
          break;
        case SIGTSTP:
          session_.Suspend();
          view_.Invalidate();
          break;
        case SIGCONT:
          session_.Resume();
          view_.Invalidate();
          break;
        default:
          frontend_.Close(platform_);
          break;
      }
    }
  }

  // Everything typed so far goes to the game at once, so that a paste is
  // handed over as one burst.
  void ReadKeys() {
    std::vector<Key> keys;
    for (int code = getch(); code != ERR; code = getch()) {
      if (code == KEY_RESIZE) {
        view_.Invalidate();
        continue;
      }
      keys.push_back(KeyFromTerminalCode(code));
    }
    if (!keys.empty()) frontend_.KeysTyped(keys, platform_);
  }

  TerminalSession& session_;
  UiThreadFrontend& frontend_;
  Platform& platform_;
  TerminalView view_;
  bool inputGone_ = false;
};

}  // namespace

void RunUiLoop(TerminalSession& session, UiThreadFrontend& frontend, Platform& platform) {
  UiLoop(session, frontend, platform).Run();
}

}  // namespace noughts
