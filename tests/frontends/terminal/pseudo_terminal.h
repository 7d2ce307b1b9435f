// A pseudo-terminal of the test's own, 80x30, with the game (or a shell that
// runs it) as the leader of a new session on it, in a fresh folder that holds
// a copy of the game's program. Unlike tmux, the test can stop the terminal's
// output, as a hung remote link or Ctrl+S does, and see every byte the game
// writes.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder.h"

namespace noughts::testing {

class PseudoTerminal {
 public:
  // Runs `command` (the game's program when empty) with TERM=xterm, or, given
  // `game`, this test's own copy of the terminal game in a child process,
  // which then has the test's hooks.
  explicit PseudoTerminal(std::vector<std::string> command = {});
  explicit PseudoTerminal(std::function<int()> game);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool Started() const { return pid_ > 0; }
  // The session leader: the game, or the shell.
  pid_t pid() const { return pid_; }

  void Type(std::string_view keys);

  // Reads the output until `text` has come after what earlier calls found;
  // afterwards the output is left unread.
  bool ReadUntil(std::string_view text);
  // Reads whatever output has come, so that the terminal keeps taking it.
  void DrainOutput();
  // Everything read so far.
  const std::string& output() const { return output_; }

  // As Ctrl+S and Ctrl+Q would: writes to the terminal wait meanwhile.
  void StopOutput();
  void StartOutput();

  // The status once the session leader has ended; false when it runs after
  // `patience`. With `readOutput`, the terminal takes its output meanwhile.
  bool WaitForEnd(std::chrono::milliseconds patience, int& status, bool readOutput = false);

  // The terminal's settings now and before anything ran on it.
  termios SettingsNow() const;
  const termios& settingsBefore() const { return settingsBefore_; }
  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  void Open();
  void Spawn(const std::vector<std::string>& command);

  std::function<int()> game_;
  TempFolder folder_{"noughts-pty"};
  int master_ = -1;
  int terminal_ = -1;  // the terminal's own side, for its output's flow
  pid_t pid_ = -1;
  termios settingsBefore_{};
  std::string output_;
  size_t found_ = 0;  // where the next ReadUntil looks from
};

}  // namespace noughts::testing
