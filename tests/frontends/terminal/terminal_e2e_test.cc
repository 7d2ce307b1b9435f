// The real terminal game, played in tmux as a user would play it.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "frontends/terminal/tmux_pane.h"
#include "support/process_info.h"
#include "support/repeated_text.h"

namespace noughts::testing {
namespace {

const std::string kTitlePrompt = " PRESS (ENTER) TO START PROGRAM! ?";
const std::string kGameCountPrompt = " ENTER HOW MANY GAMES TO PLAY ?";
const std::string kPlaySpeedPrompt = " ENTER THE PLAY SPEED (ENTER) = DEFAULT 123456789 ?";
const std::string kHashRow = " " + std::string(78, '#');
const std::string kGameTypePrompt = std::string(26, ' ') + "ENTER THE GAME TYPE... ?";
const std::string kSavePrompt =
    " DO YOU WANT TO SAVE THE LEARNING AI (ENTER = YES) OR (N FOR NO) ?";
const std::string kHumansFirstMoverPrompt =
    " ENTER WHO MOVES FIRST!  HUMAN(O) = O  HUMAN(X) = X  ?";
const std::string kHumanOPrompt = " HUMAN(O) MOVE! ENTER THE LETTER (A - I) FOR YOUR MOVE!  ?";
const std::string kOWinsRow =
    " (O) WINS! (O) WINS! (O) WINS! (O) WINS! (O) WINS! (O) WINS! (O) WINS! (O) WINS!";
const std::string kAgainPrompt = "               PRESS (ENTER) FOR A NEW GAME OR (Q) TO QUIT! ?";

// A board row as the screen shows it, its trailing blanks cut.
std::string BoardRow(std::string_view letters, std::string_view cells) {
  std::string row;
  for (int i = 0; i < 3; ++i) {
    row += std::string(i == 0 ? 19 : 14, ' ') + "(" + letters[i] + ")= " + cells[i];
  }
  return row.erase(row.find_last_not_of(' ') + 1);
}

const std::string kBash = "bash --norc --noprofile";
const std::string kSh = "sh";

class TerminalEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxPane::TmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
  }

  // The screen, for a failure message.
  std::string Shown() { return "\n" + pane_.ScreenText(); }

  void StartAtGameCountQuestion() {
    pane_.StartGame();
    ASSERT_NO_FATAL_FAILURE(PassTheTitle());
  }

  void PassTheTitle() {
    ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt)) << Shown();
    pane_.Type("");
    ASSERT_TRUE(pane_.WaitForRow(3, kGameCountPrompt)) << Shown();
  }

  // A series of `games` computer games at the longest pauses, every option
  // off, once the first computer is thinking.
  void StartSlowComputerSeries(const std::string& games) {
    ASSERT_NO_FATAL_FAILURE(StartAtGameCountQuestion());
    ASSERT_NO_FATAL_FAILURE(AnswerForASlowComputerSeries(games));
  }

  // From the question how many games to play.
  void AnswerForASlowComputerSeries(const std::string& games) {
    pane_.Type(games);
    ASSERT_TRUE(pane_.WaitForRow(3, kPlaySpeedPrompt)) << Shown();
    pane_.Type("");  // the longest pauses
    ASSERT_TRUE(pane_.WaitForRow(16, kGameTypePrompt)) << Shown();
    pane_.Type("2");
    for (int question = 0; question < 6; ++question) pane_.Type("N");
    ASSERT_TRUE(pane_.WaitForText("THINKING!")) << Shown();
  }

  // One game of human O against human X, O to move first, at its empty board;
  // `saveAnswer` answers whether to save the learning.
  void StartHumanGame(const std::string& saveAnswer) {
    StartAtGameCountQuestion();
    pane_.Type("1");
    ASSERT_TRUE(pane_.WaitForRow(3, kPlaySpeedPrompt)) << Shown();
    pane_.Type("1");
    ASSERT_TRUE(pane_.WaitForRow(16, kGameTypePrompt)) << Shown();
    pane_.Type("4");
    ASSERT_TRUE(pane_.WaitForRow(18, kSavePrompt)) << Shown();
    pane_.Type(saveAnswer);
    ASSERT_TRUE(pane_.WaitForRow(3, kHumansFirstMoverPrompt)) << Shown();
    pane_.Type("O");
    ASSERT_TRUE(pane_.WaitForRow(22, kHumanOPrompt)) << Shown();
  }

  // Plays `moves` in turn, each after its prompt on row 22.
  void PlayMoves(std::string_view moves) {
    for (char move : moves) {
      ASSERT_TRUE(pane_.WaitFor([](const TmuxPane::Screen& screen) {
        return screen.size() > 21 && screen[21].find("MOVE! ENTER THE LETTER") != std::string::npos;
      })) << Shown();
      std::string before = pane_.Row(5) + pane_.Row(11) + pane_.Row(17);
      pane_.Type(std::string(1, move));
      ASSERT_TRUE(pane_.WaitFor([&](const TmuxPane::Screen&) {
        return pane_.Row(5) + pane_.Row(11) + pane_.Row(17) != before;
      })) << Shown();
    }
  }

  void ExpectEndsWithStatus(int status) {
    ASSERT_TRUE(pane_.WaitForExit()) << Shown();
    EXPECT_EQ(pane_.ExitStatus(), status);
  }
  void ExpectEndsWithStatusZero() { ExpectEndsWithStatus(0); }

  // An interactive shell, with job control: bash, or sh.
  void StartShell(const std::string& shell = kBash) {
    pane_.Start("PS1='$ ' exec " + shell);
    ASSERT_TRUE(pane_.WaitForText("$")) << Shown();
  }

  // The game under an interactive shell, at its title.
  void StartGameUnderShell(const std::string& shell = kBash) {
    ASSERT_NO_FATAL_FAILURE(StartShell(shell));
    pane_.Type("./noughts");
    ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt)) << Shown();
  }

  // Ctrl+Z, after the keys `typedBefore` in one write, as a paste brings
  // them. Waits for the shell's report of this suspend: the shell's screen
  // comes back with the reports of the earlier ones still on it.
  void SuspendWithCtrlZ(std::string_view typedBefore = "") {
    pane_.SendBytes(std::string(typedBefore) + "\x1a");
    int reports = ++suspends_;
    ASSERT_TRUE(pane_.WaitFor([&](const TmuxPane::Screen& screen) {
      return std::count_if(screen.begin(), screen.end(), [](const std::string& row) {
               return row.find("Stopped") != std::string::npos;
             }) >= reports;
    })) << Shown();
  }

  TmuxPane pane_;
  int suspends_ = 0;
};

TEST_F(TerminalEndToEndTest, TitleScreenThenGameCountQuestion) {
  pane_.StartGame();
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt)) << Shown();
  EXPECT_EQ(pane_.Row(3), "          OXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXO");
  EXPECT_EQ(pane_.Row(22), pane_.Row(3));
  pane_.Type("");
  ASSERT_TRUE(pane_.WaitForRow(3, kGameCountPrompt)) << Shown();
  EXPECT_EQ(pane_.Row(25), "");
}

TEST_F(TerminalEndToEndTest, EngineRoomMenuThenEmptyBoardWithItsLabels) {
  StartAtGameCountQuestion();
  pane_.Type("1");
  ASSERT_TRUE(pane_.WaitForRow(3, kPlaySpeedPrompt)) << Shown();
  pane_.Type("");
  ASSERT_TRUE(pane_.WaitForRow(16, kGameTypePrompt)) << Shown();
  EXPECT_EQ(pane_.Row(3), kHashRow);
  EXPECT_EQ(pane_.Row(6), std::string(31, ' ') + "<( THE ENGINE ROOM )>");
  EXPECT_EQ(pane_.Row(9),
            "           HUMAN(O) V KORVALIN(X) = 1    :   KORVALIN(O) V KORVALIN(X) = 2");
  EXPECT_EQ(pane_.Row(11), "           RANDOM(O) V KORVALIN(X) = 3   :   HUMAN(O) V HUMAN(X) = 4");
  EXPECT_EQ(pane_.Row(14), kHashRow);
  pane_.Type("4");
  ASSERT_TRUE(pane_.WaitForRow(18, kSavePrompt)) << Shown();
  pane_.Type("N");
  ASSERT_TRUE(pane_.WaitForRow(3, kHumansFirstMoverPrompt)) << Shown();
  pane_.Type("o");
  ASSERT_TRUE(pane_.WaitForRow(22, kHumanOPrompt)) << Shown();
  EXPECT_EQ(pane_.Row(5), BoardRow("ABC", "   "));
  EXPECT_EQ(pane_.Row(11), BoardRow("DEF", "   "));
  EXPECT_EQ(pane_.Row(17), BoardRow("GHI", "   "));
}

TEST_F(TerminalEndToEndTest, HumanGameToResultStatisticsAndQuit) {
  StartHumanGame("N");
  PlayMoves("adbec");  // O takes the top row
  ASSERT_TRUE(pane_.WaitForRow(27, kAgainPrompt)) << Shown();
  EXPECT_EQ(pane_.Row(5), BoardRow("ABC", "OOO"));
  EXPECT_EQ(pane_.Row(11), BoardRow("DEF", "XX "));
  EXPECT_EQ(pane_.Row(22), kOWinsRow);
  EXPECT_EQ(pane_.Row(24), "               WINS(O) = 1   WINS(X) = 0   DRAWS = 0   GAMES = 1");
  EXPECT_EQ(pane_.Row(25), "               LAST MOVE = (C)  LAST RESULT = (O)WIN!  LEARN(KV) = 0");
  pane_.Type("Q");
  ASSERT_TRUE(pane_.WaitForRow(30, "Press any key to continue")) << Shown();
  pane_.Press("z");
  ExpectEndsWithStatusZero();
}

TEST_F(TerminalEndToEndTest, KeysWithoutCharacterAddNothingAndBackspaceErases) {
  StartAtGameCountQuestion();
  // Arrows, function keys and Home type nothing; both Backspace codes (DEL
  // and Ctrl+H) take back the last character.
  pane_.Press("Left Up F1 Home 9 BSpace 3 C-h");
  pane_.Press("1 2");
  ASSERT_TRUE(pane_.WaitForRow(3, kGameCountPrompt + " 12")) << Shown();
  pane_.Press("Enter");
  ASSERT_TRUE(pane_.WaitForRow(3, kPlaySpeedPrompt)) << Shown();
}

TEST_F(TerminalEndToEndTest, KeysTypedAheadAnswerTheNextQuestion) {
  pane_.StartGame();
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt)) << Shown();
  pane_.Press("Enter 3 Enter");
  ASSERT_TRUE(pane_.WaitForRow(3, kPlaySpeedPrompt)) << Shown();
}

TEST_F(TerminalEndToEndTest, CtrlCAtAQuestionEndsTheGameAndRestoresTheTerminal) {
  // A shell in the pane runs the game and compares the terminal's settings
  // from before and after it.
  pane_.Start("PS1='$ ' exec sh");
  ASSERT_TRUE(pane_.WaitForText("$")) << Shown();
  // The echo after the game stands for the rest of a script: a game ended by
  // Ctrl+C interrupts that too.
  pane_.Type("stty -g > before; ./noughts; echo AFTER-THE-GAME");
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt)) << Shown();
  pane_.Type("");
  ASSERT_TRUE(pane_.WaitForRow(3, kGameCountPrompt)) << Shown();
  pane_.Press("C-c");
  ASSERT_TRUE(pane_.WaitFor([](const TmuxPane::Screen& screen) {
    return std::count(screen.begin(), screen.end(), "$") == 1;  // the next prompt
  })) << Shown();
  pane_.Type("echo \"EXIT=$?\"; stty -g > after; cmp -s before after && echo SETTINGS-RESTORED");
  ASSERT_TRUE(pane_.WaitForText("SETTINGS-RESTORED")) << Shown();
  EXPECT_TRUE(pane_.WaitForText("EXIT=130")) << Shown();
  for (const std::string& row : pane_.Capture()) {
    EXPECT_EQ(row.find("ENTER HOW MANY GAMES"), std::string::npos)
        << "the game's screen stays" << Shown();
    EXPECT_NE(row, "AFTER-THE-GAME") << "the shell went on after the interrupt" << Shown();
  }
}

TEST_F(TerminalEndToEndTest, ErrorBoxTakesItsAnswerKeysAndEscapeEndsTheGame) {
  // A folder in place of the X learning file: saving the won game fails.
  std::filesystem::create_directory(pane_.folder() / "VEMRA3X3DATA1.TXT");
  StartHumanGame("");  // saves the learning
  PlayMoves("adbec");
  ASSERT_TRUE(pane_.WaitForText("Unhandled Error #75")) << Shown();
  EXPECT_TRUE(pane_.WaitForText("Path/File access error")) << Shown();
  EXPECT_EQ(pane_.Row(5), BoardRow("ABC", "OOO")) << "the box hides the board" << Shown();
  pane_.Press("q");  // no answer: the box stays
  pane_.Press("y");
  // Yes goes on with the next step, which fails in its turn.
  ASSERT_TRUE(pane_.WaitForText("Unhandled Error #52")) << Shown();
  pane_.Press("Escape");
  ExpectEndsWithStatusZero();
}

struct SignalCase {
  int signal;
  int exitStatus;  // as a shell reports it
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << sigabbrev_np(c.signal);
}

class TerminalSignalTest : public TerminalEndToEndTest,
                           public ::testing::WithParamInterface<SignalCase> {};

TEST_P(TerminalSignalTest, SignalAtAQuestionEndsTheGameAsKilledByIt) {
  StartAtGameCountQuestion();
  ASSERT_GT(pane_.GamePid(), 0);
  kill(pane_.GamePid(), GetParam().signal);
  ExpectEndsWithStatus(GetParam().exitStatus);
}

TEST_P(TerminalSignalTest, SignalDuringComputerPlayEndsTheGameAsKilledByIt) {
  ASSERT_NO_FATAL_FAILURE(StartSlowComputerSeries("5"));
  ASSERT_GT(pane_.GamePid(), 0);
  kill(pane_.GamePid(), GetParam().signal);
  ExpectEndsWithStatus(GetParam().exitStatus);
}

INSTANTIATE_TEST_SUITE_P(CloseSignals, TerminalSignalTest,
                         ::testing::Values(SignalCase{SIGINT, 130}, SignalCase{SIGTERM, 143},
                                           SignalCase{SIGHUP, 129}, SignalCase{SIGQUIT, 131}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                           return std::string(sigabbrev_np(info.param.signal));
                         });

TEST_F(TerminalEndToEndTest, QuittingFromTheGameEndsWithStatusZero) {
  pane_.StartGame();
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt)) << Shown();
  // A series of one computer game, then Q at its end.
  pane_.SendBytes("\r1\r1\r2\rN\rN\rN\rN\rN\rN\r");
  ASSERT_TRUE(pane_.WaitForRow(27, kAgainPrompt)) << Shown();
  pane_.Type("Q");
  ASSERT_TRUE(pane_.WaitForRow(30, "Press any key to continue")) << Shown();
  pane_.Press("x");
  ExpectEndsWithStatusZero();
}

TEST_F(TerminalEndToEndTest, ClosingTheTerminalEndsTheGameAsAHangUp) {
  pane_.StartGame();
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt)) << Shown();
  pane_.KillServer();
  ExpectEndsWithStatus(129);
}

// How a person may end a game suspended with Ctrl+Z; $P is its process.
struct SuspendedCloseCase {
  const char* name;
  const char* command;
  const char* jobReport;  // bash's word for how the job ended: its signal
};

void PrintTo(const SuspendedCloseCase& c, std::ostream* out) {
  *out << c.name;
}

class SuspendedGameCloseTest : public TerminalEndToEndTest,
                               public ::testing::WithParamInterface<SuspendedCloseCase> {};

TEST_P(SuspendedGameCloseTest, EndsTheGameAsKilledByTheSignal) {
  ASSERT_NO_FATAL_FAILURE(StartGameUnderShell());
  ASSERT_NO_FATAL_FAILURE(SuspendWithCtrlZ());
  // A game that stops itself again would still be there after 5 seconds.
  pane_.Type(std::string("P=$(jobs -p %1); ") + GetParam().command +
             "; for i in $(seq 50); do kill -0 $P 2>/dev/null || break; sleep 0.1; done; "
             "kill -0 $P 2>/dev/null && { echo STILL-THERE; kill -KILL $P; }; echo $((40+2))");
  ASSERT_TRUE(pane_.WaitFor([](const TmuxPane::Screen& screen) {
    return std::count(screen.begin(), screen.end(), "42") == 1;
  })) << Shown();
  for (const std::string& row : pane_.Capture()) {
    EXPECT_NE(row, "STILL-THERE") << Shown();
  }
  // An exit code would be reported as "Exit 143".
  std::string report = std::string("[1]+  ") + GetParam().jobReport;
  EXPECT_TRUE(pane_.WaitFor([&](const TmuxPane::Screen& screen) {
    return std::any_of(screen.begin(), screen.end(),
                       [&](const std::string& row) { return row.starts_with(report); });
  })) << Shown();
}

INSTANTIATE_TEST_SUITE_P(
    Closes, SuspendedGameCloseTest,
    ::testing::Values(SuspendedCloseCase{"KillJob", "kill %1", "Terminated"},
                      SuspendedCloseCase{"TermThenCont", "kill -TERM $P; kill -CONT $P",
                                         "Terminated"},
                      SuspendedCloseCase{"HangUpJob", "kill -HUP %1", "Hangup"},
                      SuspendedCloseCase{"KillAfterBg", "bg; kill %1", "Terminated"}),
    [](const ::testing::TestParamInfo<SuspendedCloseCase>& info) {
      return std::string(info.param.name);
    });

// What job control does to the game, under either shell.
class JobControlTest : public TerminalEndToEndTest,
                       public ::testing::WithParamInterface<std::string> {};

TEST_P(JobControlTest, KeysPastedBeforeCtrlZStayTheGames) {
  ASSERT_NO_FATAL_FAILURE(StartGameUnderShell(GetParam()));
  ASSERT_NO_FATAL_FAILURE(SuspendWithCtrlZ("abc"));
  pane_.Type("fg");
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt + " abc")) << Shown();
  ASSERT_NO_FATAL_FAILURE(SuspendWithCtrlZ("de"));
  pane_.Type("fg");
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt + " abcde")) << Shown();
  pane_.Press("C-c");
}

TEST_P(JobControlTest, StopSignalStopsAGameInTheBackgroundAndFgShowsIt) {
  ASSERT_NO_FATAL_FAILURE(StartGameUnderShell(GetParam()));
  ASSERT_NO_FATAL_FAILURE(SuspendWithCtrlZ());
  pid_t game = pane_.GamePid();
  ASSERT_GT(game, 0);
  pane_.Type("bg");
  ASSERT_TRUE(pane_.WaitFor([&](const TmuxPane::Screen&) { return ProcessState(game) != 'T'; }))
      << "the game was not continued";
  pane_.Type("kill -TSTP %1");
  ASSERT_TRUE(pane_.WaitFor([&](const TmuxPane::Screen&) { return ProcessState(game) == 'T'; }))
      << "the game did not stop" << Shown();
  pane_.Type("fg");
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt)) << Shown();
  pane_.Press("x");
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt + " x")) << Shown();
  pane_.Press("C-c");
}

INSTANTIATE_TEST_SUITE_P(Shells, JobControlTest, ::testing::Values(kBash, kSh),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param.substr(0, info.param.find(' '));
                         });

TEST_F(TerminalEndToEndTest, DisownedGameInTheBackgroundEndsAsAHangUpWhenItsTerminalCloses) {
  // The game run by a script, whose shell writes down the game's status:
  // Ctrl+Z stops the script with it.
  ASSERT_NO_FATAL_FAILURE(StartShell());
  pane_.Type("sh -c './noughts; echo $? > status'");
  ASSERT_NO_FATAL_FAILURE(PassTheTitle());
  ASSERT_NO_FATAL_FAILURE(AnswerForASlowComputerSeries("1000"));
  ASSERT_NO_FATAL_FAILURE(SuspendWithCtrlZ());
  pid_t game = ChildProcess(pane_.GamePid());
  ASSERT_GT(game, 0);
  pane_.Type("bg; disown");
  ASSERT_TRUE(pane_.WaitFor([&](const TmuxPane::Screen&) { return ProcessState(game) != 'T'; }))
      << "the game was not continued" << Shown();
  pane_.KillServer();
  bool ended = pane_.WaitForExit();
  if (!ended) kill(game, SIGKILL);
  ASSERT_TRUE(ended) << "the game plays on";
  EXPECT_EQ(pane_.ExitStatus(), 129);
}

TEST_F(TerminalEndToEndTest, GameInTheBackgroundComesBackWithFg) {
  ASSERT_NO_FATAL_FAILURE(StartGameUnderShell());
  ASSERT_NO_FATAL_FAILURE(SuspendWithCtrlZ());
  pane_.Type("bg");
  ASSERT_TRUE(pane_.WaitForText("./noughts &")) << Shown();
  pane_.Type("fg");
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt)) << Shown();
  pane_.Press("x");
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt + " x")) << Shown();
  pane_.Press("C-c");
}

TEST_F(TerminalEndToEndTest, ResizeWhileSuspendedIsSeenAfterFg) {
  ASSERT_NO_FATAL_FAILURE(StartGameUnderShell());
  ASSERT_NO_FATAL_FAILURE(SuspendWithCtrlZ());
  pane_.Resize(70, 25);
  pane_.Type("fg");
  ASSERT_TRUE(pane_.WaitForText("This one has 70 columns and 25 rows")) << Shown();
  ASSERT_NO_FATAL_FAILURE(SuspendWithCtrlZ());
  pane_.Resize(80, 30);
  pane_.Type("fg");
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt)) << Shown();
  pane_.Press("C-c");
}

TEST_F(TerminalEndToEndTest, KeysHeldWhileTooSmallSurviveASuspend) {
  ASSERT_NO_FATAL_FAILURE(StartGameUnderShell());
  pane_.Resize(60, 20);
  ASSERT_TRUE(pane_.WaitForText("This one has 60 columns and 20 rows")) << Shown();
  pane_.Press("a b c");
  ASSERT_NO_FATAL_FAILURE(SuspendWithCtrlZ());
  pane_.Type("fg");
  ASSERT_TRUE(pane_.WaitForText("This one has 60 columns and 20 rows")) << Shown();
  pane_.Press("d e");
  pane_.Resize(80, 30);
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt + " abcde")) << Shown();
  pane_.Press("C-c");
}

TEST_F(TerminalEndToEndTest, PasteIntoATextQuestionArrivesWhole) {
  pane_.StartGame();
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt)) << Shown();
  std::string pasted =
      RepeatedText("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXY", 200);
  pane_.SendBytes(pasted);
  // The answer wraps at column 80: 45 characters after the prompt, then 80, 75.
  std::string expected = kTitlePrompt + " " + pasted;
  ASSERT_TRUE(pane_.WaitFor([&](const TmuxPane::Screen&) {
    return pane_.Row(25) + pane_.Row(26) + pane_.Row(27) == expected;
  })) << Shown();
}

TEST_F(TerminalEndToEndTest, NumberAndEnterInOneWriteAreTakenWhole) {
  StartAtGameCountQuestion();
  pane_.SendBytes("9223372036854775807\r");
  ASSERT_TRUE(pane_.WaitForRow(3, kPlaySpeedPrompt)) << "the Enter was lost" << Shown();
}

TEST_F(TerminalEndToEndTest, BurstOfAnswersInOneWriteLosesNone) {
  StartAtGameCountQuestion();
  // The number of games typed, taken back and typed again: a lost key
  // changes it. Then the questions up to a series of computer games.
  pane_.SendBytes("9223372036854775807" + std::string(19, '\x7f') + "2\r1\r2\rN\rN\rN\rN\rN\rN\r");
  ASSERT_TRUE(pane_.WaitForRow(27, kAgainPrompt)) << Shown();
  EXPECT_NE(pane_.Row(24).find("GAMES = 2"), std::string::npos) << Shown();
}

TEST_F(TerminalEndToEndTest, KeysTypedDuringAPauseKeepTheirFirstFifteen) {
  ASSERT_NO_FATAL_FAILURE(StartSlowComputerSeries("3"));
  pane_.SendBytes("abcdefghijklmnopqrst");
  ASSERT_TRUE(pane_.WaitFor([](const TmuxPane::Screen& screen) {
    return screen.size() > 26 && screen[26].starts_with(kAgainPrompt);
  })) << Shown();
  EXPECT_EQ(pane_.Row(27), kAgainPrompt + " abcdefghijklmno") << Shown();
}

TEST_F(TerminalEndToEndTest, LinesAndColumnsInTheEnvironmentChangeNothing) {
  pane_.StartGame(80, 30, "LINES=24 COLUMNS=200 ");
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt)) << Shown();
  EXPECT_EQ(pane_.Row(3), "          OXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXO");
}

TEST_F(TerminalEndToEndTest, ControlKeysAreKeysLikeAnyOther) {
  pane_.StartGame();
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt)) << Shown();
  // Ctrl+J (a line feed) and Ctrl+\ add nothing, and neither ends the answer
  // nor the game.
  pane_.Press("a C-j b 'C-\\' c");
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt + " abc")) << Shown();
  pane_.Press("Enter");
  ASSERT_TRUE(pane_.WaitForRow(3, kGameCountPrompt)) << Shown();
  // Ctrl+S stops nothing: the keys after it are shown (a number answer
  // refuses Ctrl+S and Ctrl+Q themselves).
  pane_.Press("C-s 1 2 C-q 3");
  ASSERT_TRUE(pane_.WaitForRow(3, kGameCountPrompt + " 123")) << Shown();
}

TEST_F(TerminalEndToEndTest, ArrowAfterSuspendAndResumeAddsNothing) {
  ASSERT_NO_FATAL_FAILURE(StartGameUnderShell());
  ASSERT_NO_FATAL_FAILURE(SuspendWithCtrlZ());
  pane_.Type("fg");
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt)) << Shown();
  pane_.Press("Up");
  pane_.Press("F2");
  pane_.Press("x");
  ASSERT_TRUE(pane_.WaitFor([&](const TmuxPane::Screen&) { return pane_.Row(25).ends_with("x"); }))
      << Shown();
  EXPECT_EQ(pane_.Row(25), kTitlePrompt + " x") << Shown();
  pane_.Press("C-c");
}

// Whether the game's own thread has slept for a while (waiting for a key or a
// box's answer) rather than playing.
bool GameThreadSleeps(pid_t game) {
  namespace fs = std::filesystem;
  std::error_code failure;
  for (const auto& task :
       fs::directory_iterator("/proc/" + std::to_string(game) + "/task", failure)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (!std::getline(comm, name) || name != "ProgramThread") continue;
    for (int look = 0; look < 10; ++look) {
      std::ifstream stat(task.path() / "stat");
      std::string line;
      std::getline(stat, line);
      if (line.find(") S ") == std::string::npos) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }
  return false;
}

TEST_F(TerminalEndToEndTest, BoxIsAnsweredOnlyByKeysTypedOnceItIsSeen) {
  // Computer X learns from a file whose record has an overflowing weight: its
  // first turn brings a box.
  std::ofstream(pane_.folder() / "VEMRA3X3DATA1.TXT", std::ios::binary)
      << "\"XX#OO####\",\"C\",99999999999999999999,\"XXXOO####\",1\r\n";
  StartAtGameCountQuestion();
  pane_.Type("1");
  ASSERT_TRUE(pane_.WaitForRow(3, kPlaySpeedPrompt)) << Shown();
  pane_.Type("3000000000");  // pauses long enough to make the window small
  ASSERT_TRUE(pane_.WaitForRow(16, kGameTypePrompt)) << Shown();
  pane_.Type("2");
  for (const char* answer : {"N", "N", "", "N", "N", "N"}) pane_.Type(answer);
  pane_.Resize(60, 20);
  ASSERT_TRUE(pane_.WaitForText("This one has 60 columns and 20 rows")) << Shown();
  pid_t game = pane_.GamePid();
  ASSERT_TRUE(pane_.WaitFor([&](const TmuxPane::Screen&) { return GameThreadSleeps(game); }))
      << "no box came";
  for (const std::string& row : pane_.Capture()) {
    ASSERT_EQ(row.find("Unhandled Error"), std::string::npos)
        << "the box came before the window shrank";
  }
  pane_.Press("n");
  pane_.Resize(80, 30);
  ASSERT_TRUE(pane_.WaitForText("Unhandled Error #6")) << Shown();
  // Fed to the box, the No would have ended the game.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_EQ(pane_.ExitStatus(), -1) << "the box was answered unseen";
  ASSERT_TRUE(pane_.WaitForText("Unhandled Error #6")) << Shown();
  pane_.Press("n");
  ExpectEndsWithStatusZero();
}

TEST_F(TerminalEndToEndTest, SmallTerminalAsksForMoreRoomWhileTheGameGoesOn) {
  pane_.StartGame(60, 20);
  ASSERT_TRUE(pane_.WaitForText("at least 80 columns and 30 rows")) << Shown();
  ASSERT_TRUE(pane_.WaitForText("This one has 60 columns and 20 rows")) << Shown();
  pane_.Type("");  // answers the title screen, unseen
  pane_.Resize(80, 30);
  ASSERT_TRUE(pane_.WaitForRow(3, kGameCountPrompt)) << Shown();
}

TEST_F(TerminalEndToEndTest, LargerTerminalShowsTheScreenCentred) {
  pane_.StartGame(100, 34);
  ASSERT_TRUE(pane_.WaitForRow(27, std::string(10, ' ') + kTitlePrompt)) << Shown();
  pane_.Resize(80, 30);
  ASSERT_TRUE(pane_.WaitForRow(25, kTitlePrompt)) << Shown();
}

}  // namespace
}  // namespace noughts::testing
