#include "state/game_state.h"

#include <gtest/gtest.h>

namespace noughts {
namespace {

TEST(ResetGameTest, ClearsPerGameFieldsAndKeepsSeriesValues) {
  GameState state;
  state.useXAi = "Y";
  state.gameType = 2;
  state.playSpeed = 7;
  state.xWins = 3;
  state.nextFirstMover = "O";
  state.lastResult = "DRAW!";
  state.xCellScores[3] = 12;
  state.learnedTotal = 9;
  state.alreadyLearnedFlag = "N";
  ResetGame(state);
  EXPECT_EQ(state.useXAi, "Y");
  EXPECT_EQ(state.gameType, 2);
  EXPECT_EQ(state.playSpeed, 7);
  EXPECT_EQ(state.xWins, 3);
  EXPECT_EQ(state.nextFirstMover, "O");
  EXPECT_EQ(state.lastResult, "DRAW!");
  EXPECT_EQ(state.xCellScores[3], 0);
  EXPECT_EQ(state.learnedTotal, 0);
  EXPECT_EQ(state.alreadyLearnedFlag, "");
  EXPECT_EQ(state.boardKey, "#########");
  EXPECT_EQ(state.finalBoardKey, "");
}

}  // namespace
}  // namespace noughts
