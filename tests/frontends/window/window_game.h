// noughts-window run as its own process on a virtual display, from a copy in
// a fresh folder of its own (where it keeps its learning files).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace noughts::testing {

using namespace std::chrono_literals;

class WindowGame {
 public:
  // A folder of its own with a copy of the program; nothing started yet, so
  // a test can put learning files there first.
  WindowGame();
  ~WindowGame();
  WindowGame(const WindowGame&) = delete;
  WindowGame& operator=(const WindowGame&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  // Starts the program with DISPLAY set to `display` ("" for none).
  bool Start(const std::string& display);

  // The exit code, or nothing when the process still runs after `timeout`.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  bool Running();
  // As `kill -SIGNAL`.
  void Signal(int signal);
  // As `kill -STOP`: returns once the program is stopped; false when it has
  // ended instead. Resume is `kill -CONT`.
  bool Suspend();
  void Resume();
  std::string ErrorOutput() const;
  // The processor time the program has used so far, all its threads.
  std::chrono::milliseconds CpuTime() const;
  // Waits until the game's own thread has slept through several looks in a
  // row (waiting for a key, or held by the Pause key) rather than playing;
  // false when it still works after `timeout`.
  bool WaitUntilTheGameSleeps(std::chrono::milliseconds timeout) const;

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
};

}  // namespace noughts::testing
