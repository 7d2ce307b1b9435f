// A computer player's turn reads its own learning file and no other: the X
// file on computer X's turns, the O file on computer O's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "book/game_book.h"
#include "shell/board.h"
#include "support/game_fixture.h"

namespace noughts {
namespace {

// Boards that stand in neither book, so only the learning files add.
constexpr const char* kOToMove = "X#X#####O";  // X took A and C, O took I
constexpr const char* kXToMove = "O#O#####X";  // the same with the marks exchanged

std::string Record(const std::string& board, char cell, int weight) {
  return "\"" + board + "\",\"" + cell + "\"," + std::to_string(weight) + ",\"XXX#O#O#O\",1\r\n";
}

struct TurnCase {
  const char* name;
  Phase turn;
  char mark;
  const char* moves;  // placed in order, the first by the other mark
  const char* board;
  char cell;  // what the player's own file names
};

class LearningTurnTest : public testing::GameFixture,
                         public ::testing::WithParamInterface<TurnCase> {};

TEST_P(LearningTurnTest, ATurnAddsItsOwnFilesWeightsAndPlaysFromThem) {
  const TurnCase& c = GetParam();
  const char other = c.mark == kMarkX ? kMarkO : kMarkX;
  for (const char* board : {kOToMove, kXToMove}) {
    ASSERT_TRUE(
        std::ranges::none_of(GameBook(kMarkX), [&](const BookRow& r) { return r.board == board; }));
    ASSERT_TRUE(
        std::ranges::none_of(GameBook(kMarkO), [&](const BookRow& r) { return r.board == board; }));
  }
  // The two files name different cells on both boards.
  WriteFile(kXStoreFileName, Record(kOToMove, 'D', 40) + Record(kXToMove, 'D', 40));
  WriteFile(kOStoreFileName, Record(kOToMove, 'F', 40) + Record(kXToMove, 'F', 40));

  NewGame(kComputerVsComputer, /*useAi=*/"N");
  char mover = other;
  for (const char* cell = c.moves; *cell != '\0'; ++cell) {
    Place(mover, *cell);
    mover = mover == kMarkX ? kMarkO : kMarkX;
  }
  ASSERT_EQ(state().boardKey, c.board);

  game_.RunPhase(c.turn);
  CellScores expected{};
  expected[CellIndex(c.cell)] = 40;
  const CellScores& own = c.mark == kMarkX ? state().xCellScores : state().oCellScores;
  const CellScores& others = c.mark == kMarkX ? state().oCellScores : state().xCellScores;
  EXPECT_EQ(own, expected);
  EXPECT_EQ(others, CellScores{});
  EXPECT_EQ(state().shownCells[CellIndex(c.cell)], c.mark);
}

INSTANTIATE_TEST_SUITE_P(
    LearningFiles, LearningTurnTest,
    ::testing::Values(TurnCase{"ComputerX", Phase::kComputerXTurn, kMarkX, "AIC", kXToMove, 'D'},
                      TurnCase{"ComputerO", Phase::kComputerOTurn, kMarkO, "AIC", kOToMove, 'F'}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace noughts
