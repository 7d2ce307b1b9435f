/*
 * Drives a program in tmux by building shell commands and reading their output. Requests to tmux
 * go through Tmux, which adds the socket name that keeps this pane's server apart from others.
 * Capture replaces screen_, and Row and ScreenText read that stored copy, so they are only as
 * fresh as the last capture. The waiting methods poll Capture until a condition holds. The game's
 * end is learned from a status file in the pane's folder, not from tmux.
 */
#include "frontends/terminal/tmux_pane.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/process_info.h"

namespace noughts::testing {
namespace {

// Long enough for a sanitizer build on a busy machine; a passing test waits
// only as long as the game takes.
constexpr auto kPatience = std::chrono::seconds(60);
constexpr auto kPollInterval = std::chrono::milliseconds(50);

// Makes one shell word of the text. A single quote can't stand inside single quotes, so it closes
// them, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Gives only what the command printed; its exit status is dropped, so a command that fails
// silently looks like one with nothing to say.
std::string RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 4096> buffer;
  size_t count;
  while ((count = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    output.append(buffer.data(), count);
  pclose(pipe);
  return output;
}

std::string TrimmedRight(std::string text) {
  // For text that is all blanks the search gives npos, and npos + 1 wraps to 0, so the whole
  // string is erased.
  text.erase(text.find_last_not_of(" \n") + 1);
  return text;
}

int NumberOrMinusOne(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(text);
}

// Tells apart the sockets of panes made in one process; the process id in the name does so between
// processes.
int paneCount = 0;

}  // namespace

bool TmuxPane::TmuxInstalled() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

TmuxPane::TmuxPane()
    : socket_("noughts-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++paneCount)) {
  std::filesystem::copy_file(NOUGHTS_BINARY, folder() / "noughts");
}

TmuxPane::~TmuxPane() {
  KillServer();
  // The game's shell outlives the server and writes the status file last; the
  // folder can only go once it has (the folder goes after this body).
  if (gameStarted_) WaitForExit();
}

void TmuxPane::Start(const std::string& command, int columns, int rows) {
  // The command is quoted for the shell that popen starts, and tmux then hands it to a second one.
  // The escaped semicolon reaches tmux as its own command separator, so remain-on-exit is set in
  // the same call that creates the pane.
  Tmux("new-session -d -s game -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
       " -c " + Quoted(folder().string()) + " " + Quoted(command) +
       " \\; set-option -w -t game remain-on-exit on");
}

void TmuxPane::StartGame(int columns, int rows, const std::string& environment) {
  gameStarted_ = true;
  // An ignored signal stays ignored in child processes, so the game also starts with the hang-up
  // ignored. The status file is a relative path and lands in the pane's folder.
  Start("trap '' HUP; " + environment + "./noughts; echo $? > status", columns, rows);
}

void TmuxPane::Type(std::string_view text) {
  // With -l the text is taken literally; otherwise a text such as "Enter" would be pressed as that
  // key.
  if (!text.empty()) Tmux("send-keys -t game -l " + Quoted(text));
  Press("Enter");
}

void TmuxPane::Press(const std::string& keyNames) {
  Tmux("send-keys -t game " + keyNames);
}

void TmuxPane::SendBytes(std::string_view bytes) {
  std::string hex;
  char digits[4];
  // The unsigned type keeps a byte like 0xC3 from being sign-extended and printed as ffffffc3. A
  // CR becomes " 0d", which with its terminator just fills the four chars.
  for (unsigned char byte : bytes) {
    std::snprintf(digits, sizeof digits, " %02x", byte);
    hex += digits;
  }
  Tmux("send-keys -t game -H" + hex);
}

void TmuxPane::Resize(int columns, int rows) {
  Tmux("resize-window -t game -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TmuxPane::KillServer() {
  Tmux("kill-server");
}

TmuxPane::Screen TmuxPane::Capture() {
  std::istringstream lines(Tmux("capture-pane -p -t game"));
  screen_.clear();
  for (std::string line; std::getline(lines, line);) screen_.push_back(TrimmedRight(line));
  return screen_;
}

std::string TmuxPane::Row(int row) const {
  // A row outside the capture reads the same as a blank one.
  if (row < 1 || row > static_cast<int>(screen_.size())) return "";
  return screen_[row - 1];
}

std::string TmuxPane::ScreenText() const {
  std::string text;
  for (size_t i = 0; i < screen_.size(); ++i) {
    text += (i < 9 ? " " : "") + std::to_string(i + 1) + "|" + screen_[i] + "\n";
  }
  return text;
}

bool TmuxPane::WaitFor(const std::function<bool(const Screen&)>& condition) {
  auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (!condition(Capture())) {
    // The deadline is checked only after a failed condition, so at least one capture is made, and
    // on false the last one is still there for ScreenText.
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

bool TmuxPane::WaitForRow(int row, std::string_view text) {
  return WaitFor([&](const Screen&) { return Row(row) == text; });
}

bool TmuxPane::WaitForText(std::string_view text) {
  return WaitFor([&](const Screen& screen) {
    for (const auto& line : screen) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  });
}

bool TmuxPane::WaitForExit() {
  // Looks at the file alone, so it also works once the server has been killed, as the destructor
  // needs.
  return WaitFor([&](const Screen&) { return ExitStatus() >= 0; });
}

int TmuxPane::ExitStatus() {
  std::ifstream file(folder() / "status");
  std::string line;
  std::getline(file, line);
  // A missing file, or one the shell has created but not yet filled, gives an empty line and so
  // -1.
  return NumberOrMinusOne(line);
}

pid_t TmuxPane::GamePid() {
  // The pane's own process is the shell; the game is its child.
  pid_t shell = NumberOrMinusOne(PaneFormat("#{pane_pid}"));
  return shell > 0 ? ChildProcess(shell) : -1;
}

std::string TmuxPane::Tmux(const std::string& arguments) {
  // Ignores a surrounding tmux session and the user's configuration. Error text is discarded, so a
  // failed call returns an empty string.
  return RunCommand("env -u TMUX tmux -L " + socket_ + " -f /dev/null " + arguments +
                    " 2>/dev/null");
}

std::string TmuxPane::PaneFormat(const std::string& format) {
  return TrimmedRight(Tmux("display-message -p -t game " + Quoted(format)));
}

}  // namespace noughts::testing
