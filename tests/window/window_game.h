// noughts-window run as its own process on a virtual display, from a copy in
// a fresh folder of its own (where it keeps its learning files). The game's
// text screen is read from the file the window writes for tests.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_screen.h"

namespace noughts::testing {

using namespace std::chrono_literals;

// The text screen as the window's newest frame shows it.
struct ShownScreen {
  uint64_t version = 0;
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;
  std::array<std::string, kScreenRows> rows;

  bool Contains(std::string_view text) const;
  std::string Text() const;  // the rows, one a line
};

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

  std::optional<ShownScreen> Screen() const;
  // The shown screen once it contains `text`, or nothing after `timeout`.
  std::optional<ShownScreen> WaitForText(std::string_view text,
                                         std::chrono::milliseconds timeout = 60s) const;
  // The exit code, or nothing when the process still runs after `timeout`.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  bool Running();
  std::string ErrorOutput() const;

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
};

}  // namespace noughts::testing
