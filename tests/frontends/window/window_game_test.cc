// The window game played as a person would, on a virtual display: typed keys
// go through the X server, pictures are taken of the real window and read
// back cell by cell, against the screens of the same game replayed in this
// process on the same keys.
#include "frontends/window/window_game.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "frontends/window/late_send_event_display.h"
#include "frontends/window/replayed_game.h"
#include "frontends/window/screen_picture.h"
#include "frontends/window/virtual_display.h"
#include "frontends/window/x_client.h"
#include "support/wait_until.h"

namespace noughts::testing {
namespace {

constexpr const char* kWindowTitle = "KORVALIN";
constexpr const char* kErrorBoxTitle = "Unhandled Error #";
constexpr const char* kTitlePrompt = "PRESS (ENTER) TO START PROGRAM! ?";
constexpr const char* kGameCountPrompt = "ENTER HOW MANY GAMES TO PLAY ?";
constexpr const char* kSpeedPrompt = "ENTER THE PLAY SPEED";
constexpr const char* kGameTypePrompt = "ENTER THE GAME TYPE... ?";
// The questions before computer plays computer, in the order they come.
constexpr const char* kComputerGameQuestions[] = {
    "USE THE KORVALINO LEARNING",  "SAVE THE KORVALINO LEARNING", "USE THE KORVALINX LEARNING",
    "SAVE THE KORVALINX LEARNING", "USE THE KORVALINO AI",        "USE THE KORVALINX AI"};
// How long a test waits for something to be seen: far longer than it takes
// even on a loaded machine, so only a fault runs into it.
constexpr auto kSeen = 60s;
// How soon a closed window must have ended the program.
constexpr auto kPrompt = 30s;
// How long a whole computer game at play speed 1000000000 may take: its
// pauses are counted out on the processor, some seconds in a Release build,
// several times that under the sanitizers, and more again on a busy machine.
constexpr auto kComputerGame = 240s;
constexpr const char* kXLearningFile = "VEMRA3X3DATA1.TXT";
constexpr const char* kOLearningFile = "VEMRA3X3DATA2.TXT";
// An X learning file that ends in an empty line.
constexpr const char* kXFileEndingInAnEmptyLine = "\"XX#OO####\",\"C\",6,\"XXXOO####\",1\r\n\r\n";
// A record whose weight does not fit in 64 bits: reading it is an error.
constexpr const char* kDamagedRecord =
    "\"XX#OO####\",\"C\",99999999999999999999,\"XXXOO####\",1\r\n";

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lines that are not a whole learning record: five fields, ended by CR LF.
std::vector<std::string> BrokenRecords(const std::string& file) {
  std::vector<std::string> broken;
  size_t start = 0;
  while (start < file.size()) {
    size_t end = file.find("\r\n", start);
    std::string line = file.substr(start, end == std::string::npos ? end : end - start);
    if (end == std::string::npos || std::count(line.begin(), line.end(), ',') != 4) {
      broken.push_back(line);
    }
    start = end == std::string::npos ? file.size() : end + 2;
  }
  return broken;
}

// A way to close the game from outside, and the exit status it must give: a
// close signal ends it as a shell expects of a program it interrupted.
struct Closing {
  const char* name;
  int signal;  // 0 for the window's own close
  int status;
};

void PrintTo(const Closing& closing, std::ostream* out) {
  *out << closing.name;
}

constexpr Closing kWindowClose{"WindowClose", 0, 0};
constexpr Closing kTerm{"Term", SIGTERM, 143};

class WindowGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VirtualDisplay::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    display_ = std::make_unique<VirtualDisplay>();
    ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
    x_ = std::make_unique<XClient>(display_->name());
    ASSERT_TRUE(x_->connected());
  }

  // Before the start: a learning file in the game's folder (and in the
  // folder of the game replayed for the expected screens).
  void PutLearningFile(const char* name, const std::string& bytes) {
    std::ofstream(game_.folder() / name, std::ios::binary) << bytes;
    files_[name] = bytes;
  }

  void StartGame() { StartGameOn(display_->name()); }
  void StartGameOn(const std::string& display) {
    ASSERT_TRUE(game_.Start(display));
    window_ = x_->FindWindow(kWindowTitle, kSeen);
    ASSERT_NE(window_, 0u) << game_.ErrorOutput();
  }

  void CloseBy(const Closing& closing) {
    if (closing.signal == 0) {
      x_->Close(window_);
    } else {
      game_.Signal(closing.signal);
    }
  }

  // Typing into the game window; the keys are kept for the replayed game.
  void Type(std::string_view text) {
    x_->Type(window_, text);
    for (Key key : KeysOfText(text)) typed_.push_back(key);
  }
  void Press(const char* keysymName) {
    x_->PressKey(window_, keysymName);
    typed_.push_back(KeyOfKeysym(keysymName));
  }

  // Waits until the window shows `prompt`, then types `keys`.
  void Answer(std::string_view prompt, std::string_view keys) {
    ASSERT_TRUE(WaitForText(prompt)) << "no \"" << prompt << "\" on\n" << ScreenText();
    Type(keys);
  }

  // From the play-speed question: computer against computer at `speed`, every
  // option off.
  void AnswerForComputers(std::string_view speed) {
    Answer(kSpeedPrompt, speed);
    Answer(kGameTypePrompt, "2\n");
    for (const char* question : kComputerGameQuestions) Answer(question, "N\n");
  }

  // As AnswerForComputers, until the first computer is thinking.
  void PlayComputersFromSpeedQuestion(std::string_view speed) {
    AnswerForComputers(speed);
    ASSERT_TRUE(WaitForText("THINKING!")) << ScreenText();
  }

  // A fresh series of `games` computer games at `speed`, to the first move.
  void StartComputerSeries(std::string_view games, std::string_view speed) {
    StartGame();
    Answer(kTitlePrompt, "\n");
    Answer(kGameCountPrompt, games);
    ASSERT_NO_FATAL_FAILURE(PlayComputersFromSpeedQuestion(speed));
  }

  // What the window shows once it contains `text`; nothing after `timeout`.
  std::optional<PictureText> WaitForText(std::string_view text,
                                         std::chrono::milliseconds timeout = kSeen) {
    std::optional<PictureText> shown;
    WaitUntil(
        [&] {
          shown = ReadPicture(x_->Grab(window_));
          return shown->Contains(text);
        },
        timeout);
    if (!shown->Contains(text)) return std::nullopt;
    return shown;
  }

  std::string ScreenText() { return ReadPicture(x_->Grab(window_)).Text(); }

  // The screen the game shows after the keys typed so far, from the same game
  // replayed in this process.
  ScreenSnapshot ExpectedScreen() {
    std::optional<ScreenSnapshot> screen = ScreenAfterKeys(typed_, files_);
    EXPECT_TRUE(screen) << "the replayed game ended before its keys did";
    return screen.value_or(ScreenSnapshot{});
  }

  // Waits until a picture of the window, divided by `scale`, shows the
  // expected screen cell for cell; the failure lists the rows that differ in
  // the last picture. The matching picture is saved as `name`.png.
  ::testing::AssertionResult ShowsExpectedScreen(const char* name = nullptr,
                                                 CursorBar bar = CursorBar::kEitherPhase,
                                                 int scale = 1) {
    ScreenSnapshot expected = ExpectedScreen();
    Image picture;
    std::vector<std::string> differing;
    bool shown = WaitUntil(
        [&] {
          picture = x_->Grab(window_);
          differing = CellsDiffering(scale == 1 ? picture : ShrinkByWholeFactor(picture, scale),
                                     expected, bar);
          return differing.empty();
        },
        kSeen, 50ms);
    if (shown && name != nullptr) {
      WritePng(std::filesystem::path(NOUGHTS_SCREENSHOT_DIR) / (std::string(name) + ".png"),
               picture);
    }
    if (shown) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "the window does not show the expected screen";
    for (const std::string& line : differing) failure << "\n" << line;
    return failure;
  }

  // From the title screen, one game of human X against human O up to X's
  // winning move on C, with `saveAnswer` to the question on saving.
  void PlayUpToTheWinningMove(const char* saveAnswer) {
    Answer(kTitlePrompt, "\n");
    Answer(kGameCountPrompt, "1\n");
    Answer(kSpeedPrompt, "1\n");
    Answer(kGameTypePrompt, "4\n");
    Answer("SAVE THE LEARNING AI", saveAnswer);
    Answer("ENTER WHO MOVES FIRST!", "x\n");
    // X takes the top row; O answers in the middle row. Each move is typed
    // once the board shows the one before and the next mover is asked.
    for (const char* move : {"a\n", "d\n", "b\n", "e\n"}) {
      ASSERT_TRUE(ShowsExpectedScreen());
      Type(move);
    }
    ASSERT_TRUE(ShowsExpectedScreen());
  }

  // Starts a game over an X learning file with a damaged record and plays the
  // winning move, whose save reads that file; returns the error box it brings.
  XWindowId WinOverADamagedLearningFile() {
    PutLearningFile(kXLearningFile, kDamagedRecord);
    StartGame();
    PlayUpToTheWinningMove("\n");
    Type("c\n");
    return x_->FindWindow(kErrorBoxTitle, kSeen);
  }

  // From the title screen of a game started over kXFileEndingInAnEmptyLine,
  // human O against computer X up to X's first turn, whose read of that file
  // meets its end. Returns the error box that brings (0 for none), which
  // opens outside a save.
  XWindowId BoxOnXsFirstTurn() {
    Answer(kTitlePrompt, "\n");
    Answer(kGameCountPrompt, "1\n");
    Answer(kSpeedPrompt, "1\n");
    Answer(kGameTypePrompt, "1\n");
    Answer("USE THE LEARNING AI", "\n");
    Answer("SAVE THE LEARNING AI", "n\n");
    Answer("USE THE KORVALINX AI", "n\n");
    Answer("ENTER WHO MOVES FIRST!", "o\n");
    Answer("HUMAN(O) MOVE!", "e\n");
    return x_->FindWindow(kErrorBoxTitle, kSeen);
  }

  // The picture of a box once it has drawn itself.
  Image DrawnBox(XWindowId box) {
    Image picture;
    WaitUntil(
        [&] {
          picture = x_->Grab(box);
          return std::any_of(picture.pixels.begin(), picture.pixels.end(),
                             [&](uint32_t pixel) { return pixel != picture.pixels[0]; });
        },
        kSeen);
    return picture;
  }

  // After a box went away: the next box, or 0 once the statistics show.
  XWindowId NextBoxBeforeTheStatistics() {
    XWindowId box = 0;
    WaitUntil(
        [&] {
          box = x_->FindWindow(kErrorBoxTitle, 0ms);
          return box != 0 || ReadPicture(x_->Grab(window_)).Contains("LEARN(KV) =");
        },
        kSeen);
    return box;
  }

  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<XClient> x_;
  WindowGame game_;
  XWindowId window_ = 0;
  std::vector<Key> typed_;
  FolderFiles files_;
};

TEST(WindowWithoutDisplayTest, SaysWhichDisplayInOneLineAndFails) {
  // No DISPLAY at all, and one where no X server listens.
  struct Case {
    const char* display;
    const char* named;  // how the message names what it could not open
  };
  for (const Case& c : {Case{"", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
                        Case{":65432", "cannot open the display DISPLAY=:65432"}}) {
    WindowGame game;
    ASSERT_TRUE(game.Start(c.display));
    std::optional<int> exitCode = game.WaitForExit(60s);
    ASSERT_TRUE(exitCode) << "DISPLAY=" << c.display;
    EXPECT_EQ(*exitCode, 1);
    std::string errors = game.ErrorOutput();
    EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
    EXPECT_NE(errors.find("the terminal game"), std::string::npos) << errors;
    EXPECT_NE(errors.find("/noughts, needs no display"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
}

TEST_F(WindowGameTest, TitleScreenInACentredWindowMatchesTheScreenCellForCell) {
  StartGame();
  ASSERT_TRUE(WaitForText(kTitlePrompt)) << ScreenText();
  EXPECT_TRUE(ShowsExpectedScreen("title"));
  WindowPlace place = x_->Place(window_);
  EXPECT_TRUE(place.viewable);
  EXPECT_EQ(place.width, 640);
  EXPECT_EQ(place.height, 480);
  EXPECT_EQ(place.x, (x_->ScreenWidth() - 640) / 2);
  EXPECT_EQ(place.y, (x_->ScreenHeight() - 480) / 2);
  // A window manager must not shrink it below the whole screen.
  WindowPlace smallest = x_->MinimumSize(window_);
  EXPECT_EQ(smallest.width, 640);
  EXPECT_EQ(smallest.height, 480);
}

TEST_F(WindowGameTest, TypedGameAndStatisticsAreShownCellForCell) {
  StartGame();
  PlayUpToTheWinningMove("N\n");
  EXPECT_TRUE(ShowsExpectedScreen("board"));
  Type("C\n");
  auto statistics = WaitForText("LEARN(KV) =");
  ASSERT_TRUE(statistics) << ScreenText();
  EXPECT_TRUE(statistics->Contains("(X) WINS!"));
  EXPECT_TRUE(statistics->Contains("WINS(O) = 0   WINS(X) = 1   DRAWS = 0"));
  EXPECT_TRUE(ShowsExpectedScreen("statistics"));
  Answer("(Q) TO QUIT! ?", "Q\n");
  ASSERT_TRUE(WaitForText("Press any key to continue")) << ScreenText();
  EXPECT_TRUE(ShowsExpectedScreen("press-any-key"));
  Press("Left");  // a key without a character is a key too
  EXPECT_EQ(game_.WaitForExit(kPrompt), 0);
  EXPECT_EQ(game_.ErrorOutput(), "");
}

TEST_F(WindowGameTest, TabAndBackspaceReachTheEditorAndArrowsAddNothing) {
  StartGame();
  Answer(kTitlePrompt, "x\ty");
  // The title's answer is a text: the tab filled it with blanks to 8 characters.
  ASSERT_TRUE(WaitForText("PROGRAM! ? x       y")) << ScreenText();
  Type("\n");
  Answer(kGameCountPrompt, "7");
  Press("BackSpace");
  Press("Left");
  Press("F1");
  Type("12");
  ASSERT_TRUE(WaitForText("PLAY ? 12")) << ScreenText();
  ScreenSnapshot expected = ExpectedScreen();
  const std::string& answerRow = expected.rows[expected.cursorRow - 1];
  ASSERT_NE(answerRow.find("PLAY ? 12"), std::string::npos) << answerRow;
  EXPECT_EQ(expected.cursorColumn, answerRow.find("? 12") + 5);
  // The bar must be seen under the cell after the typed answer.
  EXPECT_TRUE(ShowsExpectedScreen("typed-answer", CursorBar::kShown));
}

// Far more keys than the key buffer holds, all different, so that no two
// neighbours could pass for a held key's repeat.
constexpr const char* kFortySixKeys = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ";

// The rows one after another: an answer that runs on into the next row reads
// unbroken.
std::string RowsJoined(const PictureText& shown) {
  std::string joined;
  for (const std::string& row : shown.rows) joined += row;
  return joined;
}

TEST_F(WindowGameTest, KeysTypedWhileTheGameIsStoppedAllReachTheQuestion) {
  StartGame();
  ASSERT_TRUE(WaitForText(kTitlePrompt)) << ScreenText();
  // A stopped program takes no keys: they queue up and come in all at once
  // when it goes on, as when the game falls far behind the typing.
  ASSERT_TRUE(game_.Suspend());
  Type(kFortySixKeys);
  game_.Resume();
  std::string answered = std::string(kTitlePrompt) + " " + kFortySixKeys;
  ASSERT_TRUE(WaitUntil(
      [&] {
        return RowsJoined(ReadPicture(x_->Grab(window_))).find(answered) != std::string::npos;
      },
      kSeen))
      << ScreenText();
  EXPECT_TRUE(ShowsExpectedScreen());
}

TEST_F(WindowGameTest, KeysTypedDuringAPauseStopAtFifteen) {
  ASSERT_NO_FATAL_FAILURE(StartComputerSeries("1\n", "1000000000\n"));  // a game of a few seconds
  // Stopped in the thinking pause, so that every key is typed before the
  // game reads the next answer.
  ASSERT_TRUE(game_.Suspend());
  x_->Type(window_, kFortySixKeys);
  game_.Resume();
  ASSERT_TRUE(WaitForText("(Q) TO QUIT! ? abcdefghijklmno", kComputerGame)) << ScreenText();
  // The rest were dropped, not held: a key typed now comes right after them.
  x_->Type(window_, ".");
  EXPECT_TRUE(WaitForText("(Q) TO QUIT! ? abcdefghijklmno. ")) << ScreenText();
}

TEST_F(WindowGameTest, CursorBlinksWhereTheAnswerGoesAndNowhereElse) {
  StartGame();
  Answer(kTitlePrompt, "\n");
  ASSERT_TRUE(WaitForText(kGameCountPrompt)) << ScreenText();
  ScreenSnapshot expected = ExpectedScreen();
  ASSERT_TRUE(expected.cursorVisible);
  ASSERT_TRUE(ShowsExpectedScreen());
  // At least 30 pictures, 50 ms apart, and on until both phases were seen.
  int withBar = 0, withoutBar = 0;
  auto until = std::chrono::steady_clock::now() + kSeen;
  for (int shot = 0;
       shot < 30 || ((withBar == 0 || withoutBar == 0) && std::chrono::steady_clock::now() < until);
       ++shot) {
    Image picture = x_->Grab(window_);
    ASSERT_EQ(CellsDiffering(picture, expected), std::vector<std::string>{}) << "shot " << shot;
    (CursorBarShown(picture, expected) ? withBar : withoutBar)++;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_GT(withBar, 0);
  EXPECT_GT(withoutBar, 0);
}

TEST_F(WindowGameTest, LargerWindowShowsWholeMultiplesWithSharpPixels) {
  StartGame();
  ASSERT_TRUE(WaitForText(kTitlePrompt)) << ScreenText();
  x_->MoveAndResize(window_, 0, 0, 1280, 960);
  ASSERT_TRUE(WaitUntil(
      [&] {
        WindowPlace place = x_->Place(window_);
        return place.width == 1280 && place.height == 960;
      },
      kSeen));
  EXPECT_TRUE(ShowsExpectedScreen("title-doubled", CursorBar::kEitherPhase, 2));
}

class ClosingAtAQuestionTest : public WindowGameTest,
                               public ::testing::WithParamInterface<Closing> {};

TEST_P(ClosingAtAQuestionTest, EndsTheProgramWithItsStatus) {
  StartGame();
  Answer(kTitlePrompt, "\n");
  ASSERT_TRUE(WaitForText(kGameCountPrompt)) << ScreenText();
  CloseBy(GetParam());
  EXPECT_EQ(game_.WaitForExit(kPrompt), GetParam().status);
  EXPECT_EQ(game_.ErrorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(Closings, ClosingAtAQuestionTest,
                         ::testing::Values(kWindowClose, Closing{"Int", SIGINT, 130}, kTerm,
                                           Closing{"Hup", SIGHUP, 129},
                                           Closing{"Quit", SIGQUIT, 131}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowGameTest, ClosingTheWindowDuringAPauseEndsTheProgram) {
  // Pauses far longer than the test. The thinking line is printed just before
  // a pause, and shown after it began.
  ASSERT_NO_FATAL_FAILURE(StartComputerSeries("5\n", "999999999999\n"));
  x_->Close(window_);
  EXPECT_EQ(game_.WaitForExit(kPrompt), 0) << game_.ErrorOutput();
}

class ClosingWhileComputersPlayTest : public WindowGameTest,
                                      public ::testing::WithParamInterface<Closing> {};

TEST_P(ClosingWhileComputersPlayTest, LeavesWholeLearningFiles) {
  StartGame();
  Answer(kTitlePrompt, "\n");
  Answer(kGameCountPrompt, "200\n");
  Answer(kSpeedPrompt, "200000\n");
  Answer(kGameTypePrompt, "2\n");
  // Saving on, line tactics off, so that games are won and stored.
  const char* answers[] = {"N\n", "Y\n", "N\n", "Y\n", "N\n", "N\n"};
  for (size_t i = 0; i < std::size(answers); ++i) Answer(kComputerGameQuestions[i], answers[i]);
  auto xFile = game_.folder() / kXLearningFile;
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(xFile).size() >= 200; }, kSeen))
      << "no game was stored\n"
      << ScreenText();
  std::this_thread::sleep_for(137ms);  // somewhere in the middle of the play
  CloseBy(GetParam());
  EXPECT_EQ(game_.WaitForExit(kPrompt), GetParam().status) << game_.ErrorOutput();
  for (const char* name : {kXLearningFile, kOLearningFile}) {
    EXPECT_EQ(BrokenRecords(ReadFile(game_.folder() / name)), std::vector<std::string>{}) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Closings, ClosingWhileComputersPlayTest,
                         ::testing::Values(kWindowClose, kTerm),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowGameTest, DamagedLearningFileShowsErrorBoxesAndYesGoesOn) {
  XWindowId box = WinOverADamagedLearningFile();
  ASSERT_NE(box, 0u) << ScreenText();
  EXPECT_EQ(x_->Title(box), "Unhandled Error #6");
  WritePng(std::filesystem::path(NOUGHTS_SCREENSHOT_DIR) / "error-box.png", DrawnBox(box));
  // Yes to every box the damaged record brings, until the statistics.
  for (int boxes = 0; box != 0 && boxes < 20; ++boxes) {
    DrawnBox(box);
    x_->PressKey(box, "Return");
    ASSERT_TRUE(WaitUntil([&] { return !x_->Place(box).viewable; }, kSeen)) << "box " << boxes;
    box = NextBoxBeforeTheStatistics();
  }
  EXPECT_TRUE(WaitForText("LEARN(KV) =")) << ScreenText();
  // The won game was still stored after the damaged record.
  EXPECT_GT(ReadFile(game_.folder() / kXLearningFile).size(), std::string(kDamagedRecord).size());
}

// Another of the game's threads must wake the display loop from its sleep on
// window events. SDL's own way is an event sent to the window over a second
// connection to the X server, which the server may carry out after the window
// is gone; Xlib then ends the program on the error, even on a clean quit. So
// nothing may be sent to the window over another connection, and the game
// ends with its own status and prints nothing, however late the server takes
// what it is sent.
class LateWakeTest : public WindowGameTest {
 protected:
  // A computer game played to the question after it, on a display that holds
  // every event sent to a window of another connection until the window is
  // gone.
  void PlayAComputerGameThroughALateDisplay() {
    late_ = std::make_unique<LateSendEventDisplay>(display_->name());
    ASSERT_FALSE(late_->name().empty());
    ASSERT_NO_FATAL_FAILURE(StartGameOn(late_->name()));
    Answer(kTitlePrompt, "\n");
    Answer(kGameCountPrompt, "1\n");
    AnswerForComputers("1\n");
    ASSERT_TRUE(WaitForText("(Q) TO QUIT! ?", kComputerGame)) << ScreenText();
  }

  void ExpectEnd(int status) {
    EXPECT_EQ(game_.WaitForExit(kPrompt), status);
    EXPECT_EQ(game_.ErrorOutput(), "");
    EXPECT_EQ(late_->eventsSentToOthersWindows(), 0);
  }

  std::unique_ptr<LateSendEventDisplay> late_;
};

TEST_F(LateWakeTest, QuitEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(PlayAComputerGameThroughALateDisplay());
  Type("q\n");
  ASSERT_TRUE(WaitForText("Press any key to continue")) << ScreenText();
  Press("Return");
  ExpectEnd(0);
}

TEST_F(LateWakeTest, CloseSignalEndsWithItsStatus) {
  ASSERT_NO_FATAL_FAILURE(PlayAComputerGameThroughALateDisplay());
  std::this_thread::sleep_for(1s);  // the display loop sleeps, the cursor blinking
  game_.Signal(SIGTERM);
  ExpectEnd(143);
}

// The processor share of the window program over a few seconds: a fraction
// of one core.
double CpuShareOver(WindowGame& game, std::chrono::milliseconds span) {
  auto cpuBefore = game.CpuTime();
  auto wallBefore = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(span);
  auto cpu = game.CpuTime() - cpuBefore;
  auto wall = std::chrono::steady_clock::now() - wallBefore;
  return std::chrono::duration<double>(cpu) / std::chrono::duration<double>(wall);
}

TEST_F(WindowGameTest, IdleWindowUsesAlmostNoProcessorAtAQuestionOrInAPause) {
  // Far above what an idle window takes (well under 1%), far below the 18%
  // of a window that draws 30 frames a second, whatever else the machine runs.
  constexpr double kMostShare = 0.06;
  constexpr auto kSpan = 4s;
  StartGame();
  Answer(kTitlePrompt, "\n");
  ASSERT_TRUE(ShowsExpectedScreen());  // the cursor blinks at the question
  ASSERT_TRUE(game_.WaitUntilTheGameSleeps(kSeen)) << "the game does not wait for the answer";
  EXPECT_LT(CpuShareOver(game_, kSpan), kMostShare) << "at a question";

  Type("1\n");
  // A pause of the game far longer than the test.
  ASSERT_NO_FATAL_FAILURE(PlayComputersFromSpeedQuestion("999999999999\n"));
  x_->PressKey(window_, "Pause");
  ASSERT_TRUE(game_.WaitUntilTheGameSleeps(kSeen)) << "the Pause key did not hold the game";
  // Without the Pause key the game's pause is a busy loop: a whole core.
  EXPECT_LT(CpuShareOver(game_, kSpan), kMostShare) << "held by the Pause key";
}

// The key that ends a pause only ends it. Return would otherwise answer the
// final question and start the series anew; a letter would stand before the
// answer.
class PauseEndingKeyTest : public WindowGameTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(PauseEndingKeyTest, TypesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartComputerSeries("1\n", "1000000000\n"));  // a game of a few seconds
  x_->PressKey(window_, "Pause");
  x_->PressKey(window_, GetParam());
  auto question = WaitForText("(Q) TO QUIT! ?", kComputerGame);
  ASSERT_TRUE(question) << ScreenText();
  // The answer is still to be typed: what comes now stands right after "? ".
  Type("q");
  ASSERT_TRUE(WaitForText("(Q) TO QUIT! ? q ")) << ScreenText();
  EXPECT_FALSE(ReadPicture(x_->Grab(window_)).Contains(kTitlePrompt));
  Type("\n");
  ASSERT_TRUE(WaitForText("Press any key to continue")) << ScreenText();
  Press("Return");
  EXPECT_EQ(game_.WaitForExit(kPrompt), 0);
  EXPECT_EQ(game_.ErrorOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, PauseEndingKeyTest, ::testing::Values("Return", "z"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(WindowGameTest, ErrorBoxOpensOverTheScreenAsItStands) {
  PutLearningFile(kXLearningFile, kXFileEndingInAnEmptyLine);
  StartGame();
  ASSERT_TRUE(x_->KeepPixelsUnderCover(window_)) << "no Composite extension";
  XWindowId box = BoxOnXsFirstTurn();
  ASSERT_NE(box, 0u) << ScreenText();
  EXPECT_EQ(x_->Title(box), "Unhandled Error #62");
  DrawnBox(box);
  // Over cell E ("(E)=" on row 11 from column 40), where a window manager
  // would put a box: over the middle of its window.
  WindowPlace place = x_->Place(window_), boxPlace = x_->Place(box);
  x_->MoveAndResize(box, place.x + 38 * 8, place.y + 9 * 16, boxPlace.width, boxPlace.height);
  ASSERT_TRUE(WaitUntil([&] { return x_->Place(box).x != boxPlace.x; }, kSeen));
  Image behind = x_->Grab(window_);
  WritePng(std::filesystem::path(NOUGHTS_SCREENSHOT_DIR) / "behind-error-box.png", behind);
  PictureText shown = ReadPicture(behind);
  EXPECT_TRUE(shown.Contains("(E)= O")) << shown.Text();
  // Every cell reads as a character: none shows the box.
  EXPECT_TRUE(std::none_of(shown.rows.begin(), shown.rows.end(), [](const std::string& row) {
    return row.find(kUnreadable) != row.npos;
  })) << shown.Text();
}

TEST_F(WindowGameTest, CloseSignalWhileAnErrorBoxIsUpEndsTheProgram) {
  PutLearningFile(kXLearningFile, kXFileEndingInAnEmptyLine);
  StartGame();
  XWindowId box = BoxOnXsFirstTurn();
  ASSERT_NE(box, 0u) << ScreenText();
  DrawnBox(box);  // the main thread is in the box's own loop
  game_.Signal(SIGTERM);
  EXPECT_EQ(game_.WaitForExit(kPrompt), kTerm.status) << game_.ErrorOutput();
}

TEST_F(WindowGameTest, KeysTypedWhileABoxIsUpDoNotReachTheGame) {
  XWindowId box = WinOverADamagedLearningFile();
  ASSERT_NE(box, 0u) << ScreenText();
  DrawnBox(box);
  // Typed at the game window under the box (where the keyboard stays without
  // a window manager), and at the box itself.
  x_->Type(window_, "c");
  x_->Type(box, "c");
  for (int boxes = 0; box != 0 && boxes < 20; ++boxes) {
    DrawnBox(box);
    x_->PressKey(box, "Return");
    ASSERT_TRUE(WaitUntil([&] { return !x_->Place(box).viewable; }, kSeen)) << "box " << boxes;
    box = NextBoxBeforeTheStatistics();
  }
  ASSERT_TRUE(WaitForText("(Q) TO QUIT! ?")) << ScreenText();
  Type("q");
  EXPECT_TRUE(ShowsExpectedScreen("after-the-boxes"));
}

enum class BoxAnswer { kNo, kCloseTheBox };

void PrintTo(BoxAnswer answer, std::ostream* out) {
  *out << (answer == BoxAnswer::kNo ? "No" : "box closed");
}

class ErrorBoxAnswerTest : public WindowGameTest,
                           public ::testing::WithParamInterface<BoxAnswer> {};

TEST_P(ErrorBoxAnswerTest, EndsTheProgram) {
  XWindowId box = WinOverADamagedLearningFile();
  ASSERT_NE(box, 0u) << ScreenText();
  DrawnBox(box);  // its own loop takes keys and closes from then on
  if (GetParam() == BoxAnswer::kNo) {
    x_->PressKey(box, "Escape");
  } else {
    x_->Close(box);
  }
  EXPECT_EQ(game_.WaitForExit(kPrompt), 0) << game_.ErrorOutput();
}

INSTANTIATE_TEST_SUITE_P(Answers, ErrorBoxAnswerTest,
                         ::testing::Values(BoxAnswer::kNo, BoxAnswer::kCloseTheBox),
                         [](const auto& info) {
                           return info.param == BoxAnswer::kNo ? "No" : "BoxClosed";
                         });

}  // namespace
}  // namespace noughts::testing
