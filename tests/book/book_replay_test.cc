// The books reached through the computer players' own turns: the opponent's
// moves are placed directly, the computer player's turn runs as in play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/board.h"
#include "support/game_fixture.h"

namespace noughts {
namespace {

class BookReplayTest : public testing::GameFixture {
 protected:
  // Runs the computer player's turn and returns the cell it took.
  char ComputerMove(Phase turn) {
    std::string before = state().boardKey;
    game_.RunPhase(turn);
    for (int cell = 0; cell < kCellCount; ++cell) {
      if (before[cell] != state().boardKey[cell]) return CellLetterOf(cell);
    }
    return '?';
  }
};

struct OTurn {
  char xMove;
  std::string boardBefore;  // what computer O's book is asked about
  char oMove;
  CellScores oScoresAfter;
};

// Record E, G, D, F, A, I, C, H: X moves first, O completes G-H-I.
TEST_F(BookReplayTest, ComputerOPlaysTheRecordFromTheBookAlone) {
  const std::vector<OTurn> turns = {
      {'E', "####X####", 'G', {0, -1, -2, -1, 0, -1, 2, -1, -1}},
      {'D', "###XX#O##", 'F', {0, -1, -2, -1, 0, 4, 2, -1, -1}},
      {'A', "X##XXOO##", 'I', {0, -1, -2, -1, 0, 4, 2, -1, 15}},
      {'C', "X#XXXOO#O", 'H', {0, -1, -2, -1, 0, 4, 2, 10, 15}},
  };
  NewGame(kComputerVsComputer, "N");
  for (const OTurn& turn : turns) {
    Place('X', turn.xMove);
    ASSERT_EQ(state().boardKey, turn.boardBefore);
    EXPECT_EQ(ComputerMove(Phase::kComputerOTurn), turn.oMove) << turn.boardBefore;
    EXPECT_EQ(state().oCellScores, turn.oScoresAfter) << turn.boardBefore;
  }
  EXPECT_EQ(state().oWonFlag, 1);
  EXPECT_EQ(state().xCellScores, CellScores{});
}

TEST_F(BookReplayTest, WithLineTacticsOnlyTheFirstTurnReachesTheBook) {
  const CellScores firstCallOnly = {0, -1, -2, -1, 0, -1, 2, -1, -1};
  NewGame(kComputerVsComputer, "Y");
  std::string oMoves;
  for (char xMove : {'E', 'D', 'A', 'C'}) {
    Place('X', xMove);
    oMoves += ComputerMove(Phase::kComputerOTurn);
    EXPECT_EQ(state().oCellScores, firstCallOnly);
  }
  EXPECT_EQ(oMoves, "GFIH");  // from the book, block, block, win
  EXPECT_EQ(state().oWonFlag, 1);
}

TEST_F(BookReplayTest, ComputerXAnswersACentreOpeningFromTheBook) {
  NewGame(kHumanVsComputer, "Y");
  Place('O', 'E');
  EXPECT_EQ(ComputerMove(Phase::kComputerXTurn), 'G');
  EXPECT_EQ(state().xCellScores, (CellScores{0, -1, -2, -1, 0, -1, 2, -1, -1}));
  EXPECT_EQ(state().oCellScores, CellScores{});
}

}  // namespace
}  // namespace noughts
