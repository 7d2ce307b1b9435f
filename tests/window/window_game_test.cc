// The window game played as a person would, on a virtual display: typed keys
// go through the X server, pictures are taken of the real window and read
// back cell by cell against the game's text screen.
#include "window/window_game.h"

#include <gtest/gtest.h>

#include <fstream>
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
  Answer(kTitlePrompt, "\n");
  Answer(kGameCountPrompt, "1\n");
  Answer(kSpeedPrompt, "1\n");
  ASSERT_TRUE(game_.WaitForText(kGameTypePrompt));
  ExpectPictureMatchesScreen("engine-room");
  x_->Type(window_, "4\n");
  Answer("SAVE THE LEARNING AI", "N\n");
  Answer("ENTER WHO MOVES FIRST!", "x\n");
  // X takes the top row; O answers in the middle row.
  const char* moves[] = {"a", "d", "b", "e"};
  for (const char* move : moves) {
    Answer("MOVE! ENTER THE LETTER", std::string(move) + "\n");
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_TRUE(game_.WaitForText("HUMAN(X) MOVE!"));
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

}  // namespace
}  // namespace noughts::testing
