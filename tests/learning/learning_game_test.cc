// Whole games through the scripted platform that save into, and count, the
// learning files.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "learning/learning_fixture.h"
#include "support/game_fixture.h"

namespace noughts::testing {
namespace {

class LearningGameTest : public GameFixture {
 protected:
  // A human-vs-human series with saving on, X moving first in its first game.
  void StartSavedHumanSeries(int games) { StartHumanSeries(games, ""); }
  std::string LearnedFigure() {
    std::string row = TrimmedRow(25);
    return row.substr(row.find("LEARN(KV) =") + 11);
  }
};

TEST_F(LearningGameTest, WorkedExamplePlayedLeavesTheExactRecords) {
  StartSavedHumanSeries(1);
  TypeMoves("ADBEC");
  Run();
  EXPECT_EQ(LearningFile(1), kWorkedExampleXStore);
  EXPECT_EQ(LearningFile(2), kWorkedExampleOStore);
  EXPECT_EQ(LearnedFigure(), " 6");
  EXPECT_TRUE(frontend_.errorBoxes().empty());
}

// The second game has O moving first with the same cells, the third repeats
// the first: both are stored already.
TEST_F(LearningGameTest, TheSameGameAgainOrWithOMovingFirstWritesNothing) {
  StartSavedHumanSeries(3);
  TypeMoves("ADBEC");
  TypeMoves("ADBEC");
  TypeMoves("ADBEC");
  Run();
  EXPECT_EQ(state().oWins, 1);
  EXPECT_EQ(state().xWins, 2);
  EXPECT_EQ(LearningFile(1), kWorkedExampleXStore);
  EXPECT_EQ(LearningFile(2), kWorkedExampleOStore);
}

TEST_F(LearningGameTest, TheSameGameInALaterRunWritesNothing) {
  WriteFile(kXStore, kWorkedExampleXStore);
  WriteFile(kOStore, kWorkedExampleOStore);
  StartSavedHumanSeries(1);
  TypeMoves("ADBEC");
  Run();
  EXPECT_EQ(LearningFile(1), kWorkedExampleXStore);
  EXPECT_EQ(LearningFile(2), kWorkedExampleOStore);
}

TEST_F(LearningGameTest, ADrawOrAWinWithSavingOffWritesNothing) {
  StartHumanSeries(2);
  TypeMoves("ADBEC");      // X wins, saving off
  TypeMoves("ABCEDFHGI");  // O opens: a draw
  Run();
  EXPECT_EQ(state().gamesPlayed, 2);
  EXPECT_FALSE(Exists(kXStore));
  EXPECT_FALSE(Exists(kOStore));
  EXPECT_EQ(LearnedFigure(), " 0");
}

// With these, the X file holds two records more than the O file, so the
// figure tells which file was counted last.
const std::string kTwoMoreRecords =
    "\"X########\",\"A\",2,\"XXXOO####\",1\r\n"
    "\"X########\",\"B\",2,\"XXXOO####\",1\r\n";

TEST_F(LearningGameTest, StatisticsShowTheCountOfTheFileCountedLast) {
  WriteFile(kXStore, kWorkedExampleXStore + kTwoMoreRecords);
  WriteFile(kOStore, kWorkedExampleOStore);
  StartSavedHumanSeries(1);
  TypeMoves("ABCEDFHGI");  // a draw: nothing stored, both files counted
  Run();
  EXPECT_EQ(LearnedFigure(), " 6");
}

TEST_F(LearningGameTest, OnlyTheXCountShowsWhenOnlyComputerXLearns) {
  WriteFile(kXStore, kWorkedExampleXStore + kTwoMoreRecords);
  WriteFile(kOStore, kWorkedExampleOStore);
  TypeSeriesStart(1);
  Type("2");
  for (const char* answer : {"N", "N", "Y", "N", "Y", "Y"}) Type(answer);
  Run();
  EXPECT_EQ(state().gamesPlayed, 1);
  EXPECT_EQ(LearnedFigure(), " 8");
}

// A window close at any step of a series that saves two games leaves each
// game in both files or in neither.
TEST_F(LearningGameTest, ACloseAtAnyStepLeavesEachGameInBothFilesOrNeither) {
  const std::map<std::string, int> both = {{"XXXOO####", 6}, {"XX#OOO###", 6}};
  bool sawBoth = false;
  for (int closeAfter = 1; closeAfter <= 400; ++closeAfter) {
    SCOPED_TRACE(closeAfter);
    TempFolder folder;
    ScriptedFrontend frontend;
    Platform platform(frontend, folder.path());
    Game game(platform);
    for (const char* line : {"", "2", "1", "4", "", "X"}) frontend.Type(line);
    for (const char* move : {"A", "D", "B", "E", "C", "D", "A", "E", "B", "F"}) frontend.Type(move);
    platform.CloseAfterSteps(closeAfter);
    EXPECT_THROW(game.MainProgram(), ProgramStop);
    std::map<std::string, int> xBlocks = BlocksOf(ReadBytes(folder.path() / kXStore));
    EXPECT_EQ(xBlocks, BlocksOf(ReadBytes(folder.path() / kOStore)));
    for (const auto& [finalBoard, records] : xBlocks) EXPECT_EQ(records, 6) << finalBoard;
    sawBoth = sawBoth || xBlocks == both;
  }
  EXPECT_TRUE(sawBoth);
}

}  // namespace
}  // namespace noughts::testing
