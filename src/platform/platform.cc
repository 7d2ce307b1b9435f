/*
 * Keeps the game thread stoppable while it waits for keys, delays or file locks. Requests set bits
 * in flags_, and the game thread acts on them at its end of step, where a close unwinds it with
 * ProgramStop unless a CloseDeferral is alive. Typed keys pass from the frontend through keys_ and
 * NextKey into a LineEditor, and a field receives its value once Enter has ended the answer.
 */
#include "platform/platform.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

namespace noughts {

int64_t Frontend::MillisecondsSinceMidnight() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  int64_t secondOfDay = (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
  // A leap second would otherwise reach the next day.
  return std::min<int64_t>(secondOfDay * 1000 + ms, 86399999);
}

void Frontend::Sleep(double seconds, Platform& platform) {
  // Polls in slices of about 5 ms so that a close ends the wait early; the steady clock keeps a
  // change of the system time from stretching or cutting it.
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!platform.CloseRequested() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

Platform::Platform(Frontend& frontend, std::filesystem::path folder)
    : frontend_(frontend), files_(std::move(folder)) {}

void Platform::RequestClose() {
  {
    // Set under the mutex: otherwise the flag could change between the test and the sleep in
    // HoldWhilePaused, and the notification would be lost.
    std::lock_guard lock(pauseMutex_);
    flags_.fetch_or(kClose, std::memory_order_relaxed);
  }
  pauseChanged_.notify_all();
  keys_.Wake();
}

void Platform::RequestPause() {
  std::lock_guard lock(pauseMutex_);
  flags_.fetch_or(kPaused, std::memory_order_relaxed);
}

void Platform::EndPause() {
  {
    std::lock_guard lock(pauseMutex_);
    flags_.fetch_and(static_cast<uint8_t>(~kPaused), std::memory_order_relaxed);
  }
  pauseChanged_.notify_all();
}

void Platform::CloseAfterSteps(uint64_t steps) {
  stepBudget_ = steps;
  if (steps != 0) flags_.fetch_or(kStepBudget, std::memory_order_relaxed);
}

Platform::CloseDeferral::CloseDeferral(Platform& platform) : platform_(platform) {
  std::lock_guard lock(platform_.deferMutex_);
  // Throwing before the count is raised keeps it right, since the destructor does not run for a
  // constructor that threw.
  if (platform_.deferralsBarred_) throw ProgramStop{};
  ++platform_.deferDepth_;
}

Platform::CloseDeferral::~CloseDeferral() {
  {
    std::lock_guard lock(platform_.deferMutex_);
    --platform_.deferDepth_;
  }
  platform_.deferEnded_.notify_all();
}

bool Platform::FinishDeferredWork() {
  std::unique_lock lock(deferMutex_);
  bool waited = deferDepth_ > 0;
  deferEnded_.wait(lock, [this] { return deferDepth_ == 0; });
  // Set in the same hold of the mutex that saw the depth at 0, so no new deferral slips in
  // between.
  deferralsBarred_ = true;
  return waited;
}

bool Platform::Deferred() {
  std::lock_guard lock(deferMutex_);
  return deferDepth_ > 0;
}

void Platform::AttendToStep() {
  if (Paused()) HoldWhilePaused();
  // A close that ended the hold above is thrown in this same step. A deferred one keeps its bit,
  // so a later step throws it.
  if (CloseRequested() && !Deferred()) throw ProgramStop{};
  // With a budget of 1, this call requests the close and returns; the next end of step throws.
  if (stepBudget_ != 0 && --stepBudget_ == 0) {
    flags_.fetch_and(static_cast<uint8_t>(~kStepBudget), std::memory_order_relaxed);
    RequestClose();
  }
}

void Platform::HoldWhilePaused() {
  std::unique_lock lock(pauseMutex_);
  pauseChanged_.wait(lock, [this] { return !Paused() || CloseRequested(); });
}

void Platform::SetScreenMode() {
  screen_.Reset();
}

void Platform::DelaySeconds(double seconds) {
  frontend_.Sleep(seconds, *this);
  EndOfStep();
}

Key Platform::NextKey() {
  // The step comes before the pop, so a close wins over keys already buffered; the loop also
  // covers a wait that returned without a key.
  for (;;) {
    EndOfStep();
    if (auto key = keys_.TryPop()) return *key;
    frontend_.WaitForKeys(*this);
  }
}

void Platform::ReadAnswer(LineEditor& editor) {
  screen_.SetCursorVisible(true);
  frontend_.AnswerStarted();
  while (!editor.Feed(NextKey())) {
  }
  frontend_.AnswerEnded(*this);
  screen_.SetCursorVisible(false);
}

void Platform::ReadTypedLine(std::string& field) {
  field.clear();
  LineEditor editor(screen_, FieldKind::kText);
  ReadAnswer(editor);
  field = editor.textValue();
}

void Platform::ReadTypedLine(int16_t& field) {
  field = 0;
  LineEditor editor(screen_, FieldKind::kInt16);
  ReadAnswer(editor);
  field = static_cast<int16_t>(editor.integerValue());
}

void Platform::ReadTypedLine(int64_t& field) {
  field = 0;
  LineEditor editor(screen_, FieldKind::kInt64);
  ReadAnswer(editor);
  field = editor.integerValue();
}

double Platform::SecondsSinceMidnight() {
  return static_cast<double>(ClockValueFromMilliseconds(frontend_.MillisecondsSinceMidnight()));
}

int16_t Platform::DrawRandom(float k) {
  float clock = static_cast<float>(SecondsSinceMidnight());
  return DrawFromClock(random_, clock, k);
}

void Platform::ReportUnhandledError(int number, const std::string& message) {
  std::string title = "Unhandled Error #" + std::to_string(number);
  if (frontend_.AskUnhandledError(title, message) == ErrorChoice::kNo) throw ProgramStop{};
}

void Platform::LockFile(const std::string& name, bool createMissing) {
  // Short enough that a freed lock is taken at once.
  constexpr double kRetrySeconds = 0.002;
  auto waitingSince = std::chrono::steady_clock::now();
  while (files_.TryLock(name, createMissing) == LockResult::kBusy) {
    if (std::chrono::steady_clock::now() - waitingSince >= lockPatience_) {
      Check(MakeFileError(kErrPermissionDenied));
      // Restarted after a Yes, so the time the box stood open does not count as waiting.
      waitingSince = std::chrono::steady_clock::now();
    }
    frontend_.Sleep(kRetrySeconds, *this);
    EndOfStep();
  }
}

void Platform::EndProgram() {
  // This also releases the locks, so another program need not wait for the key press.
  files_.CloseAll();
  screen_.PutAt(kScreenRows, 1, "Press any key to continue");
  DropTypedKeys();
  NextKey();
}

void Platform::RestartProgram() {
  screen_.Reset();
  random_.Reset();
  DropTypedKeys();
}

void Platform::DropTypedKeys() {
  frontend_.DropHeldKeys();
  keys_.Clear();
}

}  // namespace noughts
