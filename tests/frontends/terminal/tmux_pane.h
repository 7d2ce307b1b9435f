// The real game binary run in a pane of a tmux server of its own, for tests
// that drive it as a user would: keys go in with send-keys, the screen comes
// back with capture-pane. Each pane runs in a fresh folder holding a copy of
// the binary, so its learning files stay out of the build.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder.h"

namespace noughts::testing {

class TmuxPane {
 public:
  using Screen = std::vector<std::string>;  // one string per row, trailing blanks cut

  static bool TmuxInstalled();

  TmuxPane();
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // Runs `command` with sh in the pane's folder, in a new pane of the given
  // size. The pane stays after the command has ended, so its last screen can
  // still be read.
  void Start(const std::string& command, int columns = 80, int rows = 30);
  // Runs the game under a shell that writes down its exit status. The shell
  // ignores a hang-up so that it outlives a closed terminal. `environment`
  // (such as "LINES=24 ") goes before the game's name in that shell.
  void StartGame(int columns = 80, int rows = 30, const std::string& environment = "");

  // The characters of `text` as typed keys, then Enter.
  void Type(std::string_view text);
  // Keys by tmux name ("Enter", "C-c", "Escape", "BSpace", "Left", "F1"...).
  void Press(const std::string& keyNames);
  // These bytes as they are (a CR for Enter), in one go, as a paste comes.
  void SendBytes(std::string_view bytes);
  void Resize(int columns, int rows);
  // Ends the tmux server, which hangs up the pane's terminal.
  void KillServer();

  Screen Capture();
  // Row `row` (1-based) of the last capture.
  std::string Row(int row) const;
  std::string ScreenText() const;  // the last capture, for failure messages

  // Captures until `condition` holds or a generous time has passed.
  bool WaitFor(const std::function<bool(const Screen&)>& condition);
  bool WaitForRow(int row, std::string_view text);  // the row equals `text`
  bool WaitForText(std::string_view text);          // some row contains `text`
  // Waits until the game started by StartGame has ended; false when it did
  // not. (The shell reports it: tmux itself may be slow to notice that a
  // pane's program has ended while other tmux servers run.)
  bool WaitForExit();
  int ExitStatus();  // -1 while the game runs
  pid_t GamePid();   // -1 when the game does not run

  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  std::string Tmux(const std::string& arguments);
  std::string PaneFormat(const std::string& format);

  std::string socket_;
  TempFolder folder_{"noughts-e2e"};
  Screen screen_;
  bool gameStarted_ = false;
};

}  // namespace noughts::testing
