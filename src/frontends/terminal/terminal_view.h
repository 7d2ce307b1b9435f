// Draws on the terminal: the game's 80x30 screen, white on black and centred,
// with a blinking cursor where the next typed character goes; an error box
// over it; or, in a terminal too small for it, a request for a larger window.
// Draws only when something shown has changed, and then ncurses sends only
// the cells that differ. UI thread only.
#pragma once

#include <chrono>
#include <optional>

#include "platform/text_screen.h"
#include "platform/ui_thread_frontend.h"

namespace noughts {

class TerminalView {
 public:
  using Clock = std::chrono::steady_clock;

  TerminalView();

  // Draws the screen and the box (if any) unless they are shown already.
  void Show(const ScreenSnapshot& screen, const std::optional<ErrorBoxRequest>& box,
            Clock::time_point now);
  // Everything is drawn anew on the next Show (after a resize or a suspend).
  void Invalidate();
  // How long until the cursor blinks next; -1 when nothing needs to wake.
  int MillisecondsToNextBlink(Clock::time_point now) const;
  // Whether the terminal is large enough to show the game's screen.
  bool Fits() const;

 private:
  void UpdateCursorBlink(const ScreenSnapshot& screen, bool cursorShown, Clock::time_point now);
  void Draw(const ScreenSnapshot& screen, const std::optional<ErrorBoxRequest>& box);
  void DrawScreen(const ScreenSnapshot& screen, int top, int left);
  void DrawCursor(const ScreenSnapshot& screen, int top, int left);
  void DrawBox(const ErrorBoxRequest& box, int top, int left);
  void DrawTooSmallNotice();

  // What the terminal shows; nothing known after Invalidate.
  struct Shown {
    uint64_t version;
    std::optional<ErrorBoxRequest> box;
    bool cursorLit;
    int cursorRow;
    int cursorColumn;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> shown_;
  // The cursor: where it was last seen, whether it blinks and its phase.
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  bool cursorBlinking_ = false;
  bool cursorOn_ = true;
  Clock::time_point nextBlink_;
};

}  // namespace noughts
