// A close signal ends the terminal game even when its terminal has stopped
// taking output, and never in the middle of a save. The game runs on a
// pseudo-terminal of the test's own whose output nobody reads: once its
// buffer is full, every write to the terminal blocks, as in a terminal whose
// reader is stopped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "frontends/terminal/terminal_game.h"
#include "support/append_writes.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace noughts::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a sanitizer build on a busy machine.
constexpr auto kPatience = std::chrono::seconds(60);

// The game, started on a new pseudo-terminal of 80x30 in a fresh folder: the
// game's program, or (given `game`) this test's own copy of the terminal game
// in a child process, which then has the test's hooks.
class PseudoTerminalGame {
 public:
  explicit PseudoTerminalGame(std::function<int()> game = nullptr) : game_(std::move(game)) {
    if (!game_) std::filesystem::copy_file(NOUGHTS_BINARY, folder_.path() / "noughts");
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 80;
    ioctl(master_, TIOCSWINSZ, &size);
    tcgetattr(master_, &settingsBefore_);
    Spawn(ptsname(master_));
  }
  ~PseudoTerminalGame() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  PseudoTerminalGame(const PseudoTerminalGame&) = delete;
  PseudoTerminalGame& operator=(const PseudoTerminalGame&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  void Type(std::string_view keys) {
    [[maybe_unused]] ssize_t written = write(master_, keys.data(), keys.size());
  }

  // Reads the game's output until `text` has come; afterwards the output is
  // left unread.
  bool ReadUntil(std::string_view text) {
    std::string output;
    auto giveUp = Clock::now() + kPatience;
    while (output.find(text) == std::string::npos) {
      if (Clock::now() > giveUp) return false;
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 100) <= 0) continue;
      char buffer[4096];
      ssize_t count = read(master_, buffer, sizeof buffer);
      if (count <= 0) return false;
      output.append(buffer, static_cast<size_t>(count));
    }
    return true;
  }

  // Reads whatever output has come, so that the terminal keeps taking it.
  void DrainOutput() {
    char buffer[4096];
    for (pollfd fd{master_, POLLIN, 0}; poll(&fd, 1, 0) > 0;) {
      if (read(master_, buffer, sizeof buffer) <= 0) return;
    }
  }

  // Redraws the whole screen again and again (each resize signal does), until
  // the game's UI thread (the process's first) stands blocked in a write.
  bool FillTheTerminalUntilItBlocks() {
    auto giveUp = Clock::now() + kPatience;
    int blockedChecks = 0;
    while (blockedChecks < 5) {
      if (Clock::now() > giveUp) return false;
      kill(pid_, SIGWINCH);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      blockedChecks = InWrite() ? blockedChecks + 1 : 0;
    }
    return true;
  }

  // Whether /proc shows the first thread in a write; false when it cannot say.
  bool InWrite() const { return SystemCall() == std::to_string(SYS_write); }
  // /proc shows a number, or "running"; nothing when it may not be read.
  bool CanSeeSystemCalls() const { return !SystemCall().empty(); }

  // The status once the game has ended; false when it runs after `patience`.
  // With `readOutput`, the terminal takes the game's output meanwhile.
  bool WaitForEnd(std::chrono::milliseconds patience, int& status, bool readOutput = false) {
    auto giveUp = Clock::now() + patience;
    while (Clock::now() < giveUp) {
      if (readOutput) DrainOutput();
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // The terminal's settings now and before the game started.
  termios SettingsNow() const {
    termios settings{};
    tcgetattr(master_, &settings);
    return settings;
  }
  const termios& settingsBefore() const { return settingsBefore_; }
  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  // The first field of /proc/<pid>/syscall for the first thread.
  std::string SystemCall() const {
    std::ifstream file("/proc/" + std::to_string(pid_) + "/syscall");
    std::string call;
    file >> call;
    return call;
  }

  void Spawn(const char* terminalPath) {
    std::string terminal = terminalPath;
    std::string folder = folder_.path().string();
    const char* environment[] = {"TERM=xterm", nullptr};
    pid_ = fork();
    if (pid_ != 0) return;
    // Only calls that are safe after a fork of a threaded program from here.
    setsid();
    int slave = open(terminal.c_str(), O_RDWR);  // becomes the controlling terminal
    if (slave < 0 || chdir(folder.c_str()) != 0) _exit(127);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    if (slave > STDERR_FILENO) close(slave);
    if (game_) _exit(game_());
    const char* arguments[] = {"./noughts", nullptr};
    execve("./noughts", const_cast<char* const*>(arguments), const_cast<char* const*>(environment));
    _exit(127);
  }

  std::function<int()> game_;
  TempFolder folder_{"noughts-pty"};
  int master_ = -1;
  pid_t pid_ = -1;
  termios settingsBefore_{};
};

struct CloseCase {
  const char* name;
  int signal;
  bool duringASeries;  // or at the title question
};

void PrintTo(const CloseCase& c, std::ostream* out) {
  *out << c.name;
}

class TerminalCloseTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(TerminalCloseTest, CloseSignalEndsTheGameWhileTheTerminalTakesNoOutput) {
  PseudoTerminalGame game;
  ASSERT_TRUE(game.Started());
  ASSERT_TRUE(game.ReadUntil("PRESS (ENTER) TO START PROGRAM!"));
  if (!game.CanSeeSystemCalls()) GTEST_SKIP() << "/proc does not show the game's system calls";
  if (GetParam().duringASeries) {
    // 500 games of the computer against itself, without pauses.
    game.Type("\r500\r0\r2\rN\rN\rN\rN\rN\rN\r");
  }
  ASSERT_TRUE(game.FillTheTerminalUntilItBlocks());

  kill(game.pid(), GetParam().signal);
  int status = 0;
  // The game allows itself well under a second; a busy machine may add to it.
  ASSERT_TRUE(game.WaitForEnd(std::chrono::seconds(5), status)) << "the close was not heard";
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), GetParam().signal);
  // The terminal's settings as they were, flow control and all.
  termios now = game.SettingsNow();
  EXPECT_EQ(now.c_iflag, game.settingsBefore().c_iflag);
  EXPECT_EQ(now.c_lflag, game.settingsBefore().c_lflag);
  EXPECT_EQ(now.c_cc[VQUIT], game.settingsBefore().c_cc[VQUIT]);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalCloseTest,
                         ::testing::Values(CloseCase{"TermAtAQuestion", SIGTERM, false},
                                           CloseCase{"HangUpAtAQuestion", SIGHUP, false},
                                           CloseCase{"InterruptAtAQuestion", SIGINT, false},
                                           CloseCase{"TermDuringASeries", SIGTERM, true}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                           return std::string(info.param.name);
                         });

// The lines of a learning file, each of which must be a whole record.
std::vector<std::string> RecordLines(const std::filesystem::path& file) {
  static const std::regex kWholeRecord(R"("[XO#]{9}","[A-I]",-?[0-9]+,"[XO#]{9}",1\r)");
  std::istringstream bytes(ReadBytes(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(bytes, line);) {
    EXPECT_TRUE(std::regex_match(line, kWholeRecord)) << file << ": " << line;
    lines.push_back(line);
  }
  return lines;
}

// A slow disk: each write into the O learning file takes 1.5 seconds, more
// than a close signal gives a program stuck on its terminal.
ssize_t SlowOnTheOFile(int fd, const void* bytes, size_t size) {
  std::error_code failure;
  auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), failure);
  if (path.filename() == "VEMRA3X3DATA2.TXT")
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  return PlainAppend(fd, bytes, size);
}

TEST(TerminalCloseDuringASaveTest, SaveUnderWayFinishesBeforeTheGameEnds) {
  PseudoTerminalGame game([] {
    ScopedAppendWrites slowDisk(SlowOnTheOFile);
    return RunTerminalGame();
  });
  ASSERT_TRUE(game.Started());
  ASSERT_TRUE(game.ReadUntil("PRESS (ENTER) TO START PROGRAM!"));
  // One game of human O against human X, saved; O wins on A-B-C.
  game.Type("\r1\r1\r4\r\rO\ra\rd\rb\re\rc\r");
  std::filesystem::path xFile = game.folder() / "VEMRA3X3DATA1.TXT";
  auto giveUp = Clock::now() + kPatience;
  std::error_code failure;
  while (std::filesystem::file_size(xFile, failure) == 0 || failure) {
    ASSERT_LT(Clock::now(), giveUp) << "the game was not saved";
    game.DrainOutput();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  kill(game.pid(), SIGTERM);
  int status = 0;
  ASSERT_TRUE(game.WaitForEnd(kPatience, status, /*readOutput=*/true));
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  std::vector<std::string> xRecords = RecordLines(xFile);
  std::vector<std::string> oRecords = RecordLines(game.folder() / "VEMRA3X3DATA2.TXT");
  EXPECT_FALSE(xRecords.empty());
  EXPECT_EQ(oRecords.size(), xRecords.size()) << "the save was cut";
}

}  // namespace
}  // namespace noughts::testing
