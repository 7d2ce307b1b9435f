#include "shell/tactics.h"

#include <gtest/gtest.h>

namespace noughts {
namespace {

// A board given as nine characters of 'X', 'O' and ' '.
GameState BoardOf(const std::string& cells) {
  GameState state;
  ResetGame(state);
  for (int cell = 0; cell < kCellCount; ++cell) state.shownCells[cell] = cells[cell];
  return state;
}

struct TacticsCase {
  const char* name;
  const char* board;  // cells A..I
  char mark;
  const char* moveLetter;
  int win;
  int block;
};

void PrintTo(const TacticsCase& c, std::ostream* out) {
  *out << c.name << " \"" << c.board << '"';
}

class TacticsTest : public ::testing::TestWithParam<TacticsCase> {};

TEST_P(TacticsTest, FindsTheCellOfTheLastPassingTest) {
  const TacticsCase& c = GetParam();
  GameState state = BoardOf(c.board);
  state.moveLetter = "Z";
  FindWinOrBlock(state, c.mark);
  PlayerFields player = FieldsOf(state, c.mark);
  EXPECT_EQ(state.moveLetter, c.moveLetter);
  EXPECT_EQ(player.winFound, c.win);
  EXPECT_EQ(player.blockFound, c.block);
  // The other player's flags and the board are left alone.
  PlayerFields other = FieldsOf(state, OtherMark(c.mark));
  EXPECT_EQ(other.winFound + other.blockFound, 0);
  EXPECT_EQ(std::string(state.shownCells.begin(), state.shownCells.end()), c.board);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, TacticsTest,
    ::testing::Values(TacticsCase{"EmptyBoard", "         ", 'X', "", 0, 0},
                      TacticsCase{"NoTwoInALine", "X   O   X", 'X', "", 0, 0},
                      TacticsCase{"WinAtEndOfRow", "XX  O  O ", 'X', "C", 1, 0},
                      // Tests 17 (C) and 20 (G) both pass; the later one gives the cell.
                      TacticsCase{"TwoWinsLastTestWins", "XX XOO O ", 'X', "G", 1, 0},
                      TacticsCase{"WinBeatsBlock", "XX OO    ", 'X', "C", 1, 0},
                      // Block tests 41 (C) and 44 (G) pass; G wins and C stays open.
                      TacticsCase{"TwoBlocksLastTestWins", "OO OX   X", 'X', "G", 0, 1},
                      TacticsCase{"MixedLineMatchesNothing", "XOX      ", 'X', "", 0, 0},
                      TacticsCase{"FullLineMatchesNothing", "XXX O  O ", 'O', "", 0, 0},
                      TacticsCase{"MiddleBlankBeatsStartBlank", " XXX X  O", 'X', "E", 1, 0},
                      TacticsCase{"OWinsInCentre", "   O O   ", 'O', "E", 1, 0},
                      TacticsCase{"OBlocksInCentre", "   X X   ", 'O', "E", 0, 1},
                      TacticsCase{"OneMarkEachMatchesNothing", "O   X    ", 'O', "", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TacticsRepeatTest, SameBoardSameResultEveryTime) {
  GameState state = BoardOf("OO OX   X");
  for (int i = 0; i < 3; ++i) {
    FindWinOrBlockX(state);
    EXPECT_EQ(state.moveLetter, "G");
    EXPECT_EQ(state.xBlockFound, 1);
  }
  EXPECT_EQ(state.lineStrings[0], "OO ");
  EXPECT_EQ(state.lineStrings[7], " X ");
}

}  // namespace
}  // namespace noughts
