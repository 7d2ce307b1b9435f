// A close signal ends the terminal game even when its terminal has stopped
// taking output, with the terminal's settings put back, and never in the
// middle of a save; a game that has given the terminal up leaves it alone.
// The game runs on a pseudo-terminal of the test's own, whose output the test
// stops, or leaves unread until its buffer is full.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frontends/terminal/pseudo_terminal.h"
#include "frontends/terminal/terminal_game.h"
#include "support/append_writes.h"
#include "support/file_bytes.h"
#include "support/process_info.h"
#include "support/wait_until.h"
#include "support/whole_record.h"

namespace noughts::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a sanitizer build on a busy machine.
constexpr auto kPatience = std::chrono::seconds(60);
// How often a wait looks again.
constexpr auto kLook = std::chrono::milliseconds(5);

// Redraws the whole screen again and again (each resize signal does), until
// the game's UI thread (the process's first) stands blocked in a write.
bool RedrawUntilBlocked(pid_t game) {
  auto giveUp = Clock::now() + kPatience;
  int blockedChecks = 0;
  while (blockedChecks < 5) {
    if (Clock::now() > giveUp) return false;
    kill(game, SIGWINCH);
    std::this_thread::sleep_for(kLook);
    blockedChecks = FirstThreadInWrite(game) ? blockedChecks + 1 : 0;
  }
  return true;
}

// How the terminal stops taking output.
enum class Stall {
  kReaderAway,     // nobody reads it: writes block once its buffer is full
  kOutputStopped,  // its output is stopped, as by Ctrl+S or a hung link
};

struct CloseCase {
  const char* name;
  int signal;
  bool duringASeries;  // or at the title question
  Stall stall;
  bool suspendedFirst = false;  // a stop signal came before the close
};

void PrintTo(const CloseCase& c, std::ostream* out) {
  *out << c.name;
}

class TerminalCloseTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(TerminalCloseTest, CloseSignalEndsTheGameWhileTheTerminalTakesNoOutput) {
  PseudoTerminal game;
  ASSERT_TRUE(game.Started());
  ASSERT_TRUE(game.ReadUntil("PRESS (ENTER) TO START PROGRAM!"));
  if (SystemCallOf(game.pid()).empty()) GTEST_SKIP() << "/proc does not show system calls";
  if (GetParam().duringASeries) {
    // 500 games of the computer against itself, without pauses.
    game.Type("\r500\r0\r2\rN\rN\rN\rN\rN\rN\r");
  }
  if (GetParam().stall == Stall::kOutputStopped) {
    game.StopOutput();
  } else {
    ASSERT_TRUE(RedrawUntilBlocked(game.pid()));
  }
  if (GetParam().suspendedFirst) {
    // The game gives the terminal back, and is stuck doing so.
    kill(game.pid(), SIGTSTP);
    ASSERT_TRUE(WaitUntil([&] { return FirstThreadInWrite(game.pid()); }, kPatience, kLook))
        << "the game did not write";
  }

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
  EXPECT_EQ(now.c_cc[VSUSP], game.settingsBefore().c_cc[VSUSP]);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, TerminalCloseTest,
    ::testing::Values(
        CloseCase{"TermAtAQuestion", SIGTERM, false, Stall::kReaderAway},
        CloseCase{"HangUpAtAQuestion", SIGHUP, false, Stall::kReaderAway},
        CloseCase{"InterruptAtAQuestion", SIGINT, false, Stall::kReaderAway},
        CloseCase{"TermDuringASeries", SIGTERM, true, Stall::kReaderAway},
        // The game gives the terminal back as it ends, and is stuck doing so.
        CloseCase{"TermAtAQuestionOutputStopped", SIGTERM, false, Stall::kOutputStopped},
        CloseCase{"HangUpDuringASeriesOutputStopped", SIGHUP, true, Stall::kOutputStopped},
        CloseCase{"StopThenTermOutputStopped", SIGTERM, false, Stall::kOutputStopped, true}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// The lines of a learning file, each of which must be a whole record.
std::vector<std::string> RecordLines(const std::filesystem::path& file) {
  std::istringstream bytes(ReadBytes(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(bytes, line);) {
    EXPECT_TRUE(line.ends_with('\r') && IsWholeRecord(line.substr(0, line.size() - 1)))
        << file << ": " << line;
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
  PseudoTerminal game([] {
    ScopedAppendWrites slowDisk(SlowOnTheOFile);
    return RunTerminalGame();
  });
  ASSERT_TRUE(game.Started());
  ASSERT_TRUE(game.ReadUntil("PRESS (ENTER) TO START PROGRAM!"));
  // One game of human O against human X, saved; O wins on A-B-C.
  game.Type("\r1\r1\r4\r\rO\ra\rd\rb\re\rc\r");
  std::filesystem::path xFile = game.folder() / "VEMRA3X3DATA1.TXT";
  auto saved = [&] {
    game.DrainOutput();
    std::error_code failure;
    return std::filesystem::file_size(xFile, failure) > 0 && !failure;
  };
  ASSERT_TRUE(WaitUntil(saved, kPatience, kLook)) << "the game was not saved";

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

// With `stty tostop` a job that writes to the terminal from the background is
// stopped for it, so a game that touches the terminal after giving it up
// would stop itself again at every continue, and `kill %1` would no longer
// end it. The stop comes while the game stands blocked in a draw, and a key
// waits: both reach the game in one wake-up.
TEST(TerminalGivenUpTest, GameStoppedInTheMiddleOfADrawLeavesTheTerminalAloneInTheBackground) {
  PseudoTerminal shell({"/bin/sh", "-i"});
  ASSERT_TRUE(shell.Started());
  ASSERT_TRUE(shell.ReadUntil("$ "));
  shell.Type("stty tostop; ./noughts\r");
  ASSERT_TRUE(shell.ReadUntil("PRESS (ENTER) TO START PROGRAM!"));
  pid_t game = ChildProcess(shell.pid());
  ASSERT_GT(game, 0);
  if (SystemCallOf(game).empty()) GTEST_SKIP() << "/proc does not show system calls";

  shell.StopOutput();
  ASSERT_TRUE(RedrawUntilBlocked(game)) << "the game did not draw";
  kill(game, SIGTSTP);
  shell.Type("k");
  shell.StartOutput();
  ASSERT_TRUE(shell.ReadUntil("Stopped")) << shell.output();
  ASSERT_TRUE(shell.ReadUntil("$ ")) << shell.output();
  shell.Type("bg\r");
  ASSERT_TRUE(shell.ReadUntil("$ ")) << shell.output();
  // A game that stops itself again would still be there after 5 seconds.
  shell.Type(
      "jobs -p %1 >pid; P=$(cat pid); kill %1; for i in $(seq 50); do kill -0 $P 2>/dev/null || "
      "break; "
      "sleep 0.1; done; echo RE\"\"SULT-$(kill -0 $P 2>/dev/null && echo running || echo ended)\r");
  ASSERT_TRUE(shell.ReadUntil("RESULT-")) << shell.output();
  ASSERT_TRUE(shell.ReadUntil("\n")) << shell.output();
  EXPECT_NE(shell.output().find("RESULT-ended"), std::string::npos) << shell.output();
}

}  // namespace
}  // namespace noughts::testing
