// A Frontend for a UI that runs on a thread of its own and alone owns the
// display and the keyboard (the terminal's UI loop). The game thread calls the
// Frontend; the UI thread answers. The two meet here: typed keys and a close
// come in from the UI thread, error boxes go out to it and wait for their
// answer, and the game thread wakes the UI through wakeFd() whenever it has
// something new for it.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "platform/platform.h"

namespace noughts {

struct ErrorBoxRequest {
  enum class Kind { kQuestion, kNotice };  // Yes/No; or shown until any key
  Kind kind;
  std::string title;
  std::string message;
  bool operator==(const ErrorBoxRequest&) const = default;
};

class UiThreadFrontend : public Frontend {
 public:
  UiThreadFrontend();
  ~UiThreadFrontend() override;
  UiThreadFrontend(const UiThreadFrontend&) = delete;
  UiThreadFrontend& operator=(const UiThreadFrontend&) = delete;

  // --- Game thread.
  void WaitForKeys(Platform& platform) override;
  ErrorChoice AskUnhandledError(const std::string& title, const std::string& message) override;
  void ShowCriticalError(const std::string& title, const std::string& message) override;
  void Sleep(double seconds, Platform& platform) override;
  void AnswerStarted() override;
  void AnswerEnded(Platform& platform) override;
  void DropHeldKeys() override;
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
  int wakeFd() const { return wakeFd_; }
  void DrainWakes();
  // Keys typed, oldest first, as the UI read them at once (a burst, a paste).
  // Each answers the box while one is shown. Otherwise keys typed while an
  // answer is read are held until the game takes them, so none is lost
  // however many come; so are keys typed while some are still held, to keep
  // their order. Any other key is typed ahead: it goes to the key buffer, and
  // is dropped when that is full.
  void KeysTyped(std::span<const Key> keys, Platform& platform);
  void KeyTyped(Key key, Platform& platform) { KeysTyped({&key, 1}, platform); }
  // The window close: the game stops at the end of its current step, and a box
  // shown now is answered No.
  void Close(Platform& platform);

 private:
  void WakeUi();
  // A box is shown from its request until its answer; the game thread then
  // takes the answer and removes it.
  bool BoxShown() const { return box_.has_value() && !boxAnswer_.has_value(); }
  void AnswerBox(Key key);
  // One typed key, box aside; true when it reached the key buffer.
  bool TakeKey(Key key, Platform& platform);
  void ShowBox(ErrorBoxRequest request);
  // Moves held keys into the key buffer while it has room; true if any moved.
  bool HandOverHeldKeys(Platform& platform);

  int wakeFd_ = -1;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool waitingForKeys_ = false;
  bool closing_ = false;
  bool programEnded_ = false;
  bool answerOpen_ = false;
  std::deque<Key> heldKeys_;  // oldest first
  std::optional<ErrorBoxRequest> box_;
  std::optional<ErrorChoice> boxAnswer_;
};

}  // namespace noughts
