/*
 * Opens a pseudo-terminal pair, forks a child that becomes a session leader on one side, and lets
 * the test type, read and stop output from the other. The constructors spawn only after a
 * successful open, so a failure leaves pid_ at -1. Both reading methods append to output_, and
 * ReadUntil searches that from found_, so drained text can still be found later.
 */
#include "frontends/terminal/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/wait_until.h"

namespace noughts::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a sanitizer build on a busy machine.
constexpr auto kPatience = std::chrono::seconds(60);

}  // namespace

PseudoTerminal::PseudoTerminal(std::vector<std::string> command) {
  std::filesystem::copy_file(NOUGHTS_BINARY, folder_.path() / "noughts");
  if (command.empty()) command = {"./noughts"};
  Open();
  if (master_ >= 0) Spawn(command);
}

PseudoTerminal::PseudoTerminal(std::function<int()> game) : game_(std::move(game)) {
  Open();
  if (master_ >= 0) Spawn({});
}

PseudoTerminal::~PseudoTerminal() {
  if (pid_ > 0) {
    // The whole session: a shell's jobs too.
    kill(-pid_, SIGKILL);
    // Reaches a child killed before its setsid(), when no process group has its number yet.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (terminal_ >= 0) close(terminal_);
  if (master_ >= 0) close(master_);
}

void PseudoTerminal::Open() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    // With master_ back at -1 the constructors skip Spawn and the destructor does not close the
    // descriptor twice.
    if (master_ >= 0) close(master_);
    master_ = -1;
    return;
  }
  winsize size{};
  size.ws_row = 30;
  size.ws_col = 80;
  ioctl(master_, TIOCSWINSZ, &size);
  tcgetattr(master_, &settingsBefore_);
  // Not the test's controlling terminal, so its flow is the test's to set.
  terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

void PseudoTerminal::Spawn(const std::vector<std::string>& command) {
  // The strings and the argument array are built before the fork: allocating in the child could
  // hang on a heap lock that another thread held.
  std::string terminal = ptsname(master_);
  std::string folder = folder_.path().string();
  std::vector<char*> arguments;
  for (const std::string& argument : command)
    arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  const char* environment[] = {"TERM=xterm", "PATH=/usr/bin:/bin", "PS1=$ ", nullptr};
  pid_ = fork();
  if (pid_ != 0) return;
  // Only calls that are safe after a fork of a threaded program from here.
  setsid();
  int slave = open(terminal.c_str(), O_RDWR);  // becomes the controlling terminal
  if (slave < 0 || chdir(folder.c_str()) != 0) _exit(127);
  dup2(slave, STDIN_FILENO);
  dup2(slave, STDOUT_FILENO);
  dup2(slave, STDERR_FILENO);
  // A slave that already is 0, 1 or 2 must stay open, as it is itself a standard stream.
  if (slave > STDERR_FILENO) close(slave);
  if (game_) _exit(game_());
  execve(arguments[0], arguments.data(), const_cast<char* const*>(environment));
  _exit(127);
}

void PseudoTerminal::Type(std::string_view keys) {
  [[maybe_unused]] ssize_t written = write(master_, keys.data(), keys.size());
}

// Each match moves found_ past itself: in "a$ b$ " the first search for "$ " matches at 1 and sets
// found_ to 3, the second matches at 4.
bool PseudoTerminal::ReadUntil(std::string_view text) {
  auto giveUp = Clock::now() + kPatience;
  size_t at;
  while ((at = output_.find(text, found_)) == std::string::npos) {
    if (Clock::now() > giveUp) return false;
    pollfd fd{master_, POLLIN, 0};
    // Short waits bring the loop back to its deadline check even when no output comes.
    if (poll(&fd, 1, 100) <= 0) continue;
    char buffer[4096];
    ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) return false;
    output_.append(buffer, static_cast<size_t>(count));
  }
  found_ = at + text.size();
  return true;
}

void PseudoTerminal::DrainOutput() {
  char buffer[4096];
  for (pollfd fd{master_, POLLIN, 0}; poll(&fd, 1, 0) > 0;) {
    ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) return;
    output_.append(buffer, static_cast<size_t>(count));
  }
}

void PseudoTerminal::StopOutput() {
  tcflow(terminal_, TCOOFF);
}

void PseudoTerminal::StartOutput() {
  tcflow(terminal_, TCOON);
}

bool PseudoTerminal::WaitForEnd(std::chrono::milliseconds patience, int& status, bool readOutput) {
  auto ended = [&] {
    if (readOutput) DrainOutput();
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    // The reaped number may go to another process, which the destructor must not kill.
    pid_ = -1;
    return true;
  };
  return WaitUntil(ended, patience, std::chrono::milliseconds(5));
}

termios PseudoTerminal::SettingsNow() const {
  termios settings{};
  tcgetattr(master_, &settings);
  return settings;
}

}  // namespace noughts::testing
