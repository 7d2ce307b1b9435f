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
                      TacticsCase{"OneMarkEachMatchesNothing", "O   X    ", 'O', "", 0, 0},
                      // The tests go by pattern, then by line: a middle blank on
                      // A-D-G (test 12, D) comes after a start blank on C-E-G (test
                      // 8, C); line by line, C would come last.
                      TacticsCase{"PatternBeforeLineWhenWinning", "XO  XOXOO", 'X', "D", 1, 0},
                      // Block tests 43 (G-H-I, I) and 36 (A-D-G, D): I is later.
                      TacticsCase{"PatternBeforeLineWhenBlocking", "OXX XOOO ", 'X', "I", 0, 1},
                      TacticsCase{"PatternBeforeLineForO", "OX  OXOXX", 'O', "D", 1, 0},
                      TacticsCase{"PatternBeforeLineForOBlocking", "XOO OXXX ", 'O', "I", 0, 1},
                      // Start blank on A-B-C (test 1, A), end blank on C-F-I (test 22, I).
                      TacticsCase{"EndBlankBeatsStartBlank", " XXOOXO  ", 'X', "I", 1, 0},
                      // Both diagonals with the start blank: C-E-G (test 8) is after A-E-I.
                      TacticsCase{"LaterDiagonalWins", " O OXOXOX", 'X', "C", 1, 0},
                      // End blanks on A-D-G (test 44, G) and C-F-I (test 46, I).
                      TacticsCase{"LaterColumnWins", "XOXXOX X ", 'O', "I", 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The 24 tests of one kind in their order, each as its line's three cells and
// the cell that must be blank; the other two must hold the mark looked for.
struct LineTest {
  const char* line;
  char cell;
};
constexpr LineTest kLineTests[24] = {
    {"ABC", 'A'}, {"DEF", 'D'}, {"GHI", 'G'}, {"ADG", 'A'}, {"BEH", 'B'}, {"CFI", 'C'},
    {"AEI", 'A'}, {"CEG", 'C'}, {"ABC", 'B'}, {"DEF", 'E'}, {"GHI", 'H'}, {"ADG", 'D'},
    {"BEH", 'E'}, {"CFI", 'F'}, {"AEI", 'E'}, {"CEG", 'E'}, {"ABC", 'C'}, {"DEF", 'F'},
    {"GHI", 'I'}, {"ADG", 'G'}, {"BEH", 'H'}, {"CFI", 'I'}, {"AEI", 'I'}, {"CEG", 'G'},
};

// The cell of the last of the 24 tests that passes for `mark`, or '\0'.
char LastPassingTest(const std::string& board, char mark) {
  char found = '\0';
  for (const LineTest& test : kLineTests) {
    bool passes = true;
    for (const char* cell = test.line; *cell; ++cell) {
      char wanted = *cell == test.cell ? ' ' : mark;
      passes = passes && board[CellIndex(*cell)] == wanted;
    }
    if (passes) found = test.cell;
  }
  return found;
}

// Every board of blanks, X and O, for both players, against the tests as listed.
TEST(TacticsEveryBoardTest, LastPassingWinTestElseLastPassingBlockTest) {
  const char kinds[] = {' ', 'X', 'O'};
  for (int code = 0; code < 19683; ++code) {
    std::string board(9, ' ');
    for (int cell = 0, rest = code; cell < kCellCount; ++cell, rest /= 3)
      board[cell] = kinds[rest % 3];
    for (char mark : {kMarkX, kMarkO}) {
      char win = LastPassingTest(board, mark);
      char block = win ? '\0' : LastPassingTest(board, OtherMark(mark));
      std::string expected = win ? std::string(1, win) : block ? std::string(1, block) : "";
      GameState state = BoardOf(board);
      FindWinOrBlock(state, mark);
      PlayerFields player = FieldsOf(state, mark);
      ASSERT_EQ(state.moveLetter, expected) << '"' << board << "\" for " << mark;
      ASSERT_EQ(player.winFound, win ? 1 : 0) << '"' << board << "\" for " << mark;
      ASSERT_EQ(player.blockFound, block ? 1 : 0) << '"' << board << "\" for " << mark;
    }
  }
}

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
