// A Frontend for a UI that runs on a thread of its own and alone owns the
// display and the keyboard (the terminal's UI loop). The game thread calls the
// Frontend; the UI thread answers. The two meet here: typed keys and a close
// come in from the UI thread, error boxes go out to it and wait for their
// answer, and the game thread wakes the UI through wakeFd() whenever it has
// something new for it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>

#include "platform/key_waiting_frontend.h"
#include "platform/platform.h"
#include "platform/wake_descriptor.h"

namespace noughts {

struct ErrorBoxRequest {
  enum class Kind { kQuestion, kNotice };  // Yes/No; or shown until any key
  Kind kind;
  std::string title;
  std::string message;
  uint64_t serial = 0;  // tells this box from an earlier one of the same text
  bool operator==(const ErrorBoxRequest&) const = default;
};

class UiThreadFrontend : public KeyWaitingFrontend {
 public:
  UiThreadFrontend() = default;
  UiThreadFrontend(const UiThreadFrontend&) = delete;
  UiThreadFrontend& operator=(const UiThreadFrontend&) = delete;

  // --- Game thread.
  ErrorChoice AskUnhandledError(const std::string& title, const std::string& message) override;
  void ShowCriticalError(const std::string& title, const std::string& message) override;
  // HideGameWindow, ShowGameWindow and CenterGameWindow keep the Frontend's
  // defaults and do nothing: the terminal always shows the screen, centred.

  // Called when RunProgram has returned.
  void ProgramEnded();

  // --- UI thread.
  struct Status {
    std::optional<ErrorBoxRequest> box;  // the box to show over the screen
    bool gameWaiting = false;            // the game waits for a key or a box answer
    bool programEnded = false;
  };
  Status CurrentStatus() const;
  // Readable when the game thread has news for the UI (see DrainWakes).
  int wakeFd() const { return wakes_.fd(); }
  void DrainWakes() { wakes_.Drain(); }
  // What the UI has just put on the terminal: the game's screen with
  // status.box over it, or (ScreenHidden) nothing of the game, as in a
  // terminal too small for it.
  void ScreenShown(const Status& status, Platform& platform);
  void ScreenHidden();
  // Keys typed, oldest first, as the UI read them at once (a burst, a paste).
  // A key typed while the box is on screen answers it. Keys typed while the
  // screen is hidden wait until it is shown again, and then go to the game's
  // questions like keys typed before a box was seen: they never answer it.
  // Keys for the questions are handed over by the rule of KeyHandOver.
  void KeysTyped(std::span<const Key> keys, Platform& platform);
  void KeyTyped(Key key, Platform& platform) { KeysTyped({&key, 1}, platform); }
  // The window close: the game stops at the end of its current step, and a box
  // shown now is answered No.
  void Close(Platform& platform);

 private:
  void GameGoesStill() override { WakeUi(); }  // let the UI show it and go idle
  void DropMoreKeys() override { unseenKeys_.clear(); }
  void WakeUi() { wakes_.Wake(); }
  // A box is shown from its request until its answer; the game thread then
  // takes the answer and removes it.
  bool BoxShown() const { return box_.has_value() && !boxAnswer_.has_value(); }
  bool BoxSeen() const { return BoxShown() && box_->serial == seenBoxSerial_; }
  void AnswerBox(Key key);
  void ShowBox(ErrorBoxRequest request);

  WakeDescriptor wakes_;
  bool closing_ = false;
  bool programEnded_ = false;
  bool screenSeen_ = true;
  std::deque<Key> unseenKeys_;  // typed while the screen was hidden, oldest first
  std::optional<ErrorBoxRequest> box_;
  std::optional<ErrorChoice> boxAnswer_;
  uint64_t boxSerial_ = 0;      // of the latest box asked for
  uint64_t seenBoxSerial_ = 0;  // of the latest box the UI has shown
};

}  // namespace noughts
