// The window game played as a person would, on a virtual display: typed keys
// go through the X server, pictures are taken of the real window and read
// back cell by cell against the game's text screen.
#include "window/window_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "window/screen_picture.h"
#include "window/virtual_display.h"
#include "window/x_client.h"

namespace noughts::testing {
namespace {

constexpr const char* kWindowTitle = "KORVALIN";
constexpr const char* kTitlePrompt = "PRESS (ENTER) TO START PROGRAM! ?";
constexpr const char* kGameCountPrompt = "ENTER HOW MANY GAMES TO PLAY ?";
constexpr const char* kSpeedPrompt = "ENTER THE PLAY SPEED";
constexpr const char* kGameTypePrompt = "ENTER THE GAME TYPE... ?";
constexpr auto kPrompt = 10s;  // how soon a closed window must have ended the program
constexpr const char* kXLearningFile = "VEMRA3X3DATA1.TXT";
constexpr const char* kOLearningFile = "VEMRA3X3DATA2.TXT";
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

class WindowGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VirtualDisplay::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    display_ = std::make_unique<VirtualDisplay>();
    ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
    x_ = std::make_unique<XClient>(display_->name());
    ASSERT_TRUE(x_->connected());
  }

  void StartGame() {
    ASSERT_TRUE(game_.Start(display_->name()));
    window_ = x_->FindWindow(kWindowTitle, 60s);
    ASSERT_NE(window_, 0u) << game_.ErrorOutput();
  }

  // Waits until the screen shows `prompt`, then types `keys`.
  void Answer(std::string_view prompt, std::string_view keys) {
    ASSERT_TRUE(game_.WaitForText(prompt)) << "no \"" << prompt << "\" on\n" << ScreenText();
    x_->Type(window_, keys);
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
    // X takes the top row; O answers in the middle row.
    for (const char* move : {"a\n", "d\n", "b\n", "e\n"}) {
      Answer("MOVE! ENTER THE LETTER", move);
      std::this_thread::sleep_for(200ms);  // until the board shows the move
    }
    ASSERT_TRUE(game_.WaitForText("HUMAN(X) MOVE!"));
  }

  std::string ScreenText() const {
    auto screen = game_.Screen();
    return screen ? screen->Text() : "(nothing shown yet)";
  }

  // A picture of the window taken while the screen stood still, with the
  // cells that differ from the screen it shows; saved as `name`.png.
  std::vector<std::string> PictureAgainstScreen(const char* name, int scale = 1) {
    std::vector<std::string> differing{"no steady picture"};
    for (int attempt = 0; attempt < 100 && !differing.empty(); ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(50ms);
      auto before = game_.Screen();
      Image picture = x_->Grab(window_);
      auto after = game_.Screen();
      if (!before || !after || before->version != after->version) continue;
      differing =
          CellsDiffering(scale == 1 ? picture : ShrinkByWholeFactor(picture, scale), *after);
      if (differing.empty())
        WritePng(std::filesystem::path(NOUGHTS_SCREENSHOT_DIR) / (std::string(name) + ".png"),
                 picture);
    }
    return differing;
  }

  void ExpectPictureMatchesScreen(const char* name, int scale = 1) {
    std::vector<std::string> differing = PictureAgainstScreen(name, scale);
    for (const std::string& line : differing) ADD_FAILURE() << name << ": " << line;
  }

  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<XClient> x_;
  WindowGame game_;
  XWindowId window_ = 0;
};

TEST(WindowWithoutDisplayTest, SaysSoInOneLineAndFails) {
  // No DISPLAY at all, and one where no X server listens.
  for (const char* display : {"", ":65432"}) {
    WindowGame game;
    ASSERT_TRUE(game.Start(display));
    std::optional<int> exitCode = game.WaitForExit(60s);
    ASSERT_TRUE(exitCode) << "DISPLAY=" << display;
    EXPECT_NE(*exitCode, 0);
    std::string errors = game.ErrorOutput();
    EXPECT_NE(errors.find("no display"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
}

TEST_F(WindowGameTest, TitleScreenInACentredWindowMatchesTheScreenCellForCell) {
  StartGame();
  ASSERT_TRUE(game_.WaitForText(kTitlePrompt)) << ScreenText();
  ExpectPictureMatchesScreen("title");
  WindowPlace place = x_->Place(window_);
  EXPECT_TRUE(place.viewable);
  EXPECT_EQ(place.width, 640);
  EXPECT_EQ(place.height, 480);
  EXPECT_EQ(place.x, (x_->ScreenWidth() - 640) / 2);
  EXPECT_EQ(place.y, (x_->ScreenHeight() - 480) / 2);
}

TEST_F(WindowGameTest, TypedGameAndStatisticsAreShownCellForCell) {
  StartGame();
  PlayUpToTheWinningMove("N\n");
  ExpectPictureMatchesScreen("board");
  x_->Type(window_, "C\n");
  auto statistics = game_.WaitForText("LEARN(KV) =");
  ASSERT_TRUE(statistics) << ScreenText();
  EXPECT_TRUE(statistics->Contains("(X) WINS!"));
  EXPECT_TRUE(statistics->Contains("WINS(O) = 0   WINS(X) = 1   DRAWS = 0"));
  ExpectPictureMatchesScreen("statistics");
  Answer("(Q) TO QUIT! ?", "Q\n");
  ASSERT_TRUE(game_.WaitForText("Press any key to continue"));
  ExpectPictureMatchesScreen("press-any-key");
  x_->PressKey(window_, "Left");  // a key without a character is a key too
  EXPECT_EQ(game_.WaitForExit(kPrompt), 0);
}

TEST_F(WindowGameTest, TabAndBackspaceReachTheEditorAndArrowsAddNothing) {
  StartGame();
  Answer(kTitlePrompt, "x\ty");
  // The title's answer is a text: the tab filled it with blanks to 8 characters.
  ASSERT_TRUE(game_.WaitForText("PROGRAM! ? x       y")) << ScreenText();
  x_->Type(window_, "\n");
  Answer(kGameCountPrompt, "7");
  x_->PressKey(window_, "BackSpace");
  x_->PressKey(window_, "Left");
  x_->PressKey(window_, "F1");
  x_->Type(window_, "12");
  auto typed = game_.WaitForText("PLAY ? 12");
  ASSERT_TRUE(typed) << ScreenText();
  EXPECT_EQ(typed->cursorColumn, typed->rows[typed->cursorRow - 1].find("? 12") + 5);
}

TEST_F(WindowGameTest, CursorBlinksWhereTheAnswerGoesAndNowhereElse) {
  StartGame();
  Answer(kTitlePrompt, "\n");
  ASSERT_TRUE(game_.WaitForText(kGameCountPrompt));
  auto screen = game_.Screen();
  ASSERT_TRUE(screen && screen->cursorVisible);
  int withBar = 0, withoutBar = 0;
  for (int shot = 0; shot < 30; ++shot) {
    Image picture = x_->Grab(window_);
    ASSERT_TRUE(CellsDiffering(picture, *screen).empty()) << "shot " << shot;
    unsigned char under = screen->rows[screen->cursorRow - 1][screen->cursorColumn - 1];
    bool bar = CellShows(picture, screen->cursorRow, screen->cursorColumn, under, true);
    (bar ? withBar : withoutBar)++;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_GT(withBar, 0);
  EXPECT_GT(withoutBar, 0);
}

TEST_F(WindowGameTest, LargerWindowShowsWholeMultiplesWithSharpPixels) {
  StartGame();
  ASSERT_TRUE(game_.WaitForText(kTitlePrompt));
  x_->MoveAndResize(window_, 0, 0, 1280, 960);
  for (int wait = 0; wait < 100 && x_->Place(window_).width != 1280; ++wait) {
    std::this_thread::sleep_for(20ms);
  }
  ExpectPictureMatchesScreen("title-doubled", 2);
}

TEST_F(WindowGameTest, ClosingTheWindowDuringAQuestionEndsTheProgram) {
  StartGame();
  Answer(kTitlePrompt, "\n");
  ASSERT_TRUE(game_.WaitForText(kGameCountPrompt));
  x_->Close(window_);
  EXPECT_EQ(game_.WaitForExit(kPrompt), 0) << game_.ErrorOutput();
}

TEST_F(WindowGameTest, ClosingTheWindowDuringAPauseEndsTheProgram) {
  StartGame();
  Answer(kTitlePrompt, "\n");
  Answer(kGameCountPrompt, "5\n");
  Answer(kSpeedPrompt, "999999999999\n");  // pauses far longer than the test
  Answer(kGameTypePrompt, "2\n");
  for (const char* question :
       {"USE THE KORVALINO LEARNING", "SAVE THE KORVALINO LEARNING", "USE THE KORVALINX LEARNING",
        "SAVE THE KORVALINX LEARNING", "USE THE KORVALINO AI", "USE THE KORVALINX AI"}) {
    Answer(question, "N\n");
  }
  ASSERT_TRUE(game_.WaitForText("THINKING!")) << ScreenText();
  std::this_thread::sleep_for(300ms);
  x_->Close(window_);
  EXPECT_EQ(game_.WaitForExit(kPrompt), 0) << game_.ErrorOutput();
}

TEST_F(WindowGameTest, ClosingTheWindowWhileComputersPlayLeavesWholeLearningFiles) {
  StartGame();
  Answer(kTitlePrompt, "\n");
  Answer(kGameCountPrompt, "200\n");
  Answer(kSpeedPrompt, "200000\n");
  Answer(kGameTypePrompt, "2\n");
  // Saving on, line tactics off, so that games are won and stored.
  for (const char* answer : {"N\n", "Y\n", "N\n", "Y\n", "N\n", "N\n"}) {
    Answer("(ENTER = YES) OR (N FOR NO) ?", answer);
    std::this_thread::sleep_for(100ms);  // until the next question is on screen
  }
  auto xFile = game_.folder() / kXLearningFile;
  for (int wait = 0; wait < 1200 && ReadFile(xFile).size() < 200; ++wait) {
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_GE(ReadFile(xFile).size(), 200u) << "no game was stored\n" << ScreenText();
  std::this_thread::sleep_for(137ms);  // somewhere in the middle of the play
  x_->Close(window_);
  EXPECT_EQ(game_.WaitForExit(kPrompt), 0) << game_.ErrorOutput();
  for (const char* name : {kXLearningFile, kOLearningFile}) {
    EXPECT_EQ(BrokenRecords(ReadFile(game_.folder() / name)), std::vector<std::string>{}) << name;
  }
}

TEST_F(WindowGameTest, DamagedLearningFileShowsErrorBoxesAndYesGoesOn) {
  std::ofstream(game_.folder() / kXLearningFile, std::ios::binary) << kDamagedRecord;
  StartGame();
  PlayUpToTheWinningMove("\n");
  x_->Type(window_, "c\n");
  XWindowId box = x_->FindWindow("Unhandled Error #", 60s);
  ASSERT_NE(box, 0u) << ScreenText();
  EXPECT_EQ(x_->Title(box), "Unhandled Error #6");
  std::this_thread::sleep_for(300ms);  // until the box has drawn itself
  WritePng(std::filesystem::path(NOUGHTS_SCREENSHOT_DIR) / "error-box.png", x_->Grab(box));
  // Yes to every box the damaged record brings, until the statistics.
  for (int boxes = 0; box != 0 && boxes < 20; ++boxes) {
    x_->PressKey(box, "Return");
    box = x_->FindWindow("Unhandled Error #", 2s);
  }
  EXPECT_TRUE(game_.WaitForText("LEARN(KV) =")) << ScreenText();
  // The won game was still stored after the damaged record.
  EXPECT_GT(ReadFile(game_.folder() / kXLearningFile).size(), std::string(kDamagedRecord).size());
}

enum class BoxAnswer { kNo, kCloseTheBox };

class ErrorBoxAnswerTest : public WindowGameTest,
                           public ::testing::WithParamInterface<BoxAnswer> {};

TEST_P(ErrorBoxAnswerTest, EndsTheProgram) {
  std::ofstream(game_.folder() / kXLearningFile, std::ios::binary) << kDamagedRecord;
  StartGame();
  PlayUpToTheWinningMove("\n");
  x_->Type(window_, "c\n");
  XWindowId box = x_->FindWindow("Unhandled Error #", 60s);
  ASSERT_NE(box, 0u) << ScreenText();
  std::this_thread::sleep_for(300ms);  // until the box has drawn itself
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
