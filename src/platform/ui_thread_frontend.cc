/*
 * Passes error boxes and typed keys between a thread that waits for an answer and the calls that
 * draw the screen and bring input. ShowBox posts a request, CurrentStatus hands it out,
 * ScreenShown notes that it was drawn, and a key from KeysTyped can then answer it, which ends the
 * wait on changed_. The state they share is guarded by mutex_.
 */
#include "platform/ui_thread_frontend.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>

namespace noughts {
namespace {

// A critical error is shown this long unless a key or a close ends it sooner.
constexpr std::chrono::seconds kCriticalErrorShown{10};
// Far more than anyone types into a hidden screen; only bounds the memory a
// runaway input could take.
constexpr size_t kMaxUnseenKeys = 1 << 16;

}  // namespace

ErrorChoice UiThreadFrontend::AskUnhandledError(const std::string& title,
                                                const std::string& message) {
  std::unique_lock lock(mutex_);
  if (closing_) return ErrorChoice::kNo;
  ShowBox({ErrorBoxRequest::Kind::kQuestion, title, message});
  changed_.wait(lock, [&] { return boxAnswer_.has_value() || closing_; });
  // A close without an answer counts as No; an answer given before the close still stands.
  ErrorChoice answer = boxAnswer_.value_or(ErrorChoice::kNo);
  box_.reset();
  WakeUi();
  return answer;
}

void UiThreadFrontend::ShowCriticalError(const std::string& title, const std::string& message) {
  std::unique_lock lock(mutex_);
  if (closing_) return;
  ShowBox({ErrorBoxRequest::Kind::kNotice, title, message});
  // The time runs from posting, whether or not the box has been drawn, and every way the wait ends
  // is treated alike.
  changed_.wait_for(lock, kCriticalErrorShown, [&] { return boxAnswer_.has_value() || closing_; });
  box_.reset();
  WakeUi();
}

void UiThreadFrontend::ProgramEnded() {
  std::lock_guard lock(mutex_);
  programEnded_ = true;
  WakeUi();
}

UiThreadFrontend::Status UiThreadFrontend::CurrentStatus() const {
  std::lock_guard lock(mutex_);
  Status status;
  if (BoxShown()) status.box = box_;
  status.gameWaiting = GameWaitsForKeys() || box_.has_value();
  status.programEnded = programEnded_;
  return status;
}

void UiThreadFrontend::ScreenShown(const Status& status, Platform& platform) {
  std::lock_guard lock(mutex_);
  screenSeen_ = true;
  // The serial comes from the status that was drawn, not from box_, which may hold a newer box by
  // now.
  if (status.box) seenBoxSerial_ = status.box->serial;
  bool handedOver = false;
  // Held keys go to TakeKey, not to AnswerBox, even when the status carries a box.
  for (Key key : unseenKeys_) handedOver |= TakeKey(key, platform);
  unseenKeys_.clear();
  if (handedOver) KeysHandedOver();
}

void UiThreadFrontend::ScreenHidden() {
  std::lock_guard lock(mutex_);
  screenSeen_ = false;
}

void UiThreadFrontend::KeysTyped(std::span<const Key> keys, Platform& platform) {
  // One lock for the whole burst: an answer cannot end halfway through it.
  std::lock_guard lock(mutex_);
  bool handedOver = false;
  for (Key key : keys) {
    if (!screenSeen_) {
      if (unseenKeys_.size() < kMaxUnseenKeys) unseenKeys_.push_back(key);
    } else if (BoxSeen()) {
      AnswerBox(key);
    } else {
      handedOver |= TakeKey(key, platform);
    }
  }
  if (handedOver) KeysHandedOver();
}

void UiThreadFrontend::Close(Platform& platform) {
  // Requested before closing_ is set, so a thread released by closing_ finds the close already
  // requested.
  platform.RequestClose();
  std::lock_guard lock(mutex_);
  closing_ = true;
  changed_.notify_all();
}

void UiThreadFrontend::AnswerBox(Key key) {
  if (box_->kind == ErrorBoxRequest::Kind::kNotice) {
    // Any key dismisses a notice; ShowCriticalError checks only that an answer exists, not which
    // one.
    boxAnswer_ = ErrorChoice::kYes;
  } else if (key == 'Y' || key == 'y' || key == kKeyEnter) {
    boxAnswer_ = ErrorChoice::kYes;
  } else if (key == 'N' || key == 'n' || key == kKeyEscape) {
    boxAnswer_ = ErrorChoice::kNo;
  } else {
    return;  // other keys do nothing while the box is shown
  }
  changed_.notify_all();
}

void UiThreadFrontend::ShowBox(ErrorBoxRequest request) {
  request.serial = ++boxSerial_;
  box_ = std::move(request);
  // An answer left over from the previous box would end the new wait at once.
  boxAnswer_.reset();
  WakeUi();
}

}  // namespace noughts
