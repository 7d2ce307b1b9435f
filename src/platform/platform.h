// The one interface between the game and whatever runs it. The game talks only
// to Platform; a Frontend (terminal, window, test script) supplies the clock,
// the waiting for keys, the error boxes and the window operations.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/key_ring.h"
#include "platform/line_editor.h"
#include "platform/random.h"
#include "platform/sequential_files.h"
#include "platform/text_screen.h"

namespace noughts {

// Thrown on the game thread to stop it for good: the window was closed, or the
// user ended the program from an error box. Caught where the game thread starts.
struct ProgramStop {};

enum class ErrorChoice { kYes, kNo };

class Platform;

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Local time of day, 0 <= ms < 86400000; by default from the system clock.
  virtual int64_t MillisecondsSinceMidnight();
  // Called on the game thread when it needs a key and none is waiting. Returns
  // once a key may be waiting in platform.keys() or a close was requested.
  virtual void WaitForKeys(Platform& platform) = 0;
  // A Yes/No box titled `title`. A close while it is shown answers kNo.
  virtual ErrorChoice AskUnhandledError(const std::string& title, const std::string& message) = 0;
  // Shown just before the program ends on running out of memory.
  virtual void ShowCriticalError(const std::string& title, const std::string& message) = 0;
  virtual void HideGameWindow() {}
  virtual void ShowGameWindow() {}
  virtual void CenterGameWindow() {}
  // A timed wait on the game thread; returns early when a close is requested.
  virtual void Sleep(double seconds, Platform& platform);
  // Called on the game thread around the reading of each typed answer. While
  // one is read, a frontend may hold more keys than the key buffer takes and
  // hand them over as the game takes them, so that a paste loses nothing.
  virtual void AnswerStarted() {}
  virtual void AnswerEnded(Platform&) {}
  // The key buffer was emptied (end, restart): keys held go with it.
  virtual void DropHeldKeys() {}
};

class Platform {
 public:
  Platform(Frontend& frontend, std::filesystem::path folder);

  Frontend& frontend() { return frontend_; }
  TextScreen& screen() { return screen_; }
  KeyRing& keys() { return keys_; }
  RandomGenerator& random() { return random_; }
  SequentialFiles& files() { return files_; }

  // --- Window close. RequestClose may come from any thread; the game thread
  // stops at the end of its current step (EndOfStep throws ProgramStop).
  void RequestClose();
  bool CloseRequested() const { return (flags_.load(std::memory_order_relaxed) & kClose) != 0; }
  // One load when nothing is asked of the game: the pause between moves is a
  // loop of these.
  void EndOfStep() {
    if (flags_.load(std::memory_order_relaxed) != 0) [[unlikely]]
      AttendToStep();
  }
  // The Pause key, from any thread: the game thread holds at its next end of
  // step until EndPause (the next key) or a close.
  void RequestPause();
  void EndPause();
  bool Paused() const { return (flags_.load(std::memory_order_relaxed) & kPaused) != 0; }
  // Tests: a close is requested after `steps` further end-of-step checks.
  void CloseAfterSteps(uint64_t steps);

  // While one lives, a close waits until it is gone: the steps in between are
  // one unit (a game saved into both learning files). Once an end that
  // cannot wait has begun (FinishDeferredWork), none can start: the
  // constructor throws ProgramStop.
  class CloseDeferral {
   public:
    explicit CloseDeferral(Platform& platform);
    ~CloseDeferral();
    CloseDeferral(const CloseDeferral&) = delete;
    CloseDeferral& operator=(const CloseDeferral&) = delete;

   private:
    Platform& platform_;
  };
  // Any thread, before ending the process without the game thread: waits
  // until no CloseDeferral lives (a save under way has finished), and keeps
  // any new one from starting. Returns whether it had to wait.
  bool FinishDeferredWork();

  // --- Screen and window.
  void SetScreenMode();
  void ClearScreen() { screen_.ClearScreen(); }
  void HideGameWindow() { frontend_.HideGameWindow(); }
  void ShowGameWindow() { frontend_.ShowGameWindow(); }
  void CenterGameWindow() { frontend_.CenterGameWindow(); }
  void DelaySeconds(double seconds);

  // --- Keyboard: a question's answer read into a field of each kind.
  void ReadTypedLine(std::string& field);
  void ReadTypedLine(int16_t& field);
  void ReadTypedLine(int64_t& field);
  // The next key, waiting for it when none is buffered.
  Key NextKey();

  // --- Clock and random draw.
  double SecondsSinceMidnight();
  // A whole number 1..k after reseeding from the clock.
  int16_t DrawRandom(float k);

  // --- Errors. Returns normally for Yes; throws ProgramStop for No.
  void ReportUnhandledError(int number, const std::string& message);
  // Reports `error` when it is one; returns true when the operation succeeded.
  bool Check(const FileError& error) {
    if (!error) return true;
    ReportUnhandledError(error.number, std::string(error.message));
    return false;
  }

  // --- Locks against another program in the same folder.
  // Waits until the file is locked (SequentialFiles::TryLock); returns at
  // once when it cannot be locked at all. The wait is a loop of short
  // Frontend::Sleep pauses and steps, so a close or the Pause key reaches it:
  // take the lock outside a CloseDeferral.
  // After each lockPatience of waiting the box 70 "Permission denied" is
  // shown: Yes waits again, No ends the program.
  void LockFile(const std::string& name, bool createMissing);
  // Tests: how long a wait for a lock lasts before its box.
  void SetLockPatience(std::chrono::milliseconds patience) { lockPatience_ = patience; }

  // --- End and restart.
  // Closes every file, shows "Press any key to continue" on row 30 and waits
  // for one key typed after it. The caller then ends the program (exit code 0).
  void EndProgram();
  // Screen, random generator and key buffer back to their start state.
  void RestartProgram();

 private:
  void ReadAnswer(LineEditor& editor);
  void DropTypedKeys();
  void HoldWhilePaused();
  void AttendToStep();
  bool Deferred();

  Frontend& frontend_;
  TextScreen screen_;
  KeyRing keys_;
  RandomGenerator random_;
  SequentialFiles files_;
  // What the game thread must attend to at its next end of step.
  enum Flag : uint8_t { kClose = 1, kPaused = 2, kStepBudget = 4 };
  std::atomic<uint8_t> flags_{0};
  std::mutex pauseMutex_;
  std::condition_variable pauseChanged_;
  std::mutex deferMutex_;
  std::condition_variable deferEnded_;
  int deferDepth_ = 0;            // CloseDeferrals alive (created on the game thread)
  bool deferralsBarred_ = false;  // the process is ending without the game thread
  uint64_t stepBudget_ = 0;       // game thread only; 0 = no scripted close
  std::chrono::milliseconds lockPatience_{5000};  // a few seconds: a save takes milliseconds
};

}  // namespace noughts
