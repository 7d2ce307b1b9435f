/*
 * Checks how ExpandWonGame turns a won game, given as its cells in playing order, into weighted
 * boards. Two tests spell out the rows of one game. The table of game lengths holds just move,
 * view and weight; PositionBefore and then ViewOf rebuild each expected board from the moves. The
 * remaining tests check rules that hold across that table, and input that gives no rows.
 */
#include "learning/expand_won_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "learning/learning_fixture.h"

namespace noughts::testing {
namespace {

// X takes A, O takes D, X takes B, O takes E, X takes C and completes A-B-C.
TEST(ExpandWonGameTest, WorkedExampleForOwnMarkX) {
  // The first two rows are both the winning move C, with the mover seen as X and then as O, for
  // weights 6 and 5. The third is the loser's move to E, hence the minus: its mover holds D,
  // written X, against A and B.
  std::vector<WeightedRow> expected = {
      {"XX#OO####", 'C', 6}, {"OO#XX####", 'C', 5}, {"OO#X#####", 'E', -4},
      {"X##O#####", 'B', 3}, {"O##X#####", 'B', 2}, {"O########", 'D', -1},
  };
  EXPECT_EQ(ExpandWonGame("ADBEC", 'X'), expected);
}

TEST(ExpandWonGameTest, WorkedExampleForOwnMarkO) {
  // The same rows in the same order as for X, with the marks on the boards exchanged and the cells
  // and weights unchanged.
  std::vector<WeightedRow> expected = {
      {"OO#XX####", 'C', 6}, {"XX#OO####", 'C', 5}, {"XX#O#####", 'E', -4},
      {"O##X#####", 'B', 3}, {"X##O#####", 'B', 2}, {"X########", 'D', -1},
  };
  EXPECT_EQ(ExpandWonGame("ADBEC", 'O'), expected);
}

// The real position before move `move`, first mover playing 'F' and second 'S'.
std::string PositionBefore(const std::string& cells, int move) {
  std::string board(9, '#');
  // Stops short of `move` itself: for move 3 of ADBEC the board is F##S#####.
  for (int earlier = 1; earlier < move; ++earlier) {
    board[cells[earlier - 1] - 'A'] = earlier % 2 == 1 ? 'F' : 'S';
  }
  return board;
}

// The position before `move` with the mover's cells written as `moverMark`.
std::string ViewOf(const std::string& cells, int move, char moverMark) {
  const char mover = move % 2 == 1 ? 'F' : 'S';
  std::string board = PositionBefore(cells, move);
  for (char& c : board) {
    // For move 4 of ADBEC and moverMark X, the mover is S, so D becomes X while A and B become O:
    // OO#X#####.
    if (c != '#') c = c == mover ? moverMark : (moverMark == 'X' ? 'O' : 'X');
  }
  return board;
}

struct ExpectedRow {
  int move;
  // True when the mover's cells are written as the other mark instead of the own mark. In the
  // table such a row follows the plain row of the same move and weighs one less.
  bool swappedView;
  int weight;
};

struct LengthCase {
  std::string cells;
  std::vector<ExpectedRow> rows;
};

// One won game of every length, with the move, view and weight of each row.
const std::vector<LengthCase> kLengthCases = {
    {"IBCAF",
     {{5, false, 6}, {5, true, 5}, {4, false, -4}, {3, false, 3}, {3, true, 2}, {2, false, -1}}},
    {"FEHCIG", {{6, false, 8}, {5, false, -6}, {4, false, 5}, {3, false, -3}, {2, false, 2}}},
    {"GEFDIHC",
     {{7, false, 9},
      {7, true, 8},
      {6, false, -7},
      {5, false, 6},
      {5, true, 5},
      {4, false, -4},
      {3, false, 3},
      {3, true, 2},
      {2, false, -1}}},
    {"ECBHAIFG",
     {{8, false, 11},
      {7, false, -9},
      {6, false, 8},
      {5, false, -6},
      {4, false, 5},
      {3, false, -3},
      {2, false, 2}}},
    {"GEFHBIACD",
     {{9, false, 12},
      {9, true, 11},
      {8, false, -10},
      {7, false, 9},
      {7, true, 8},
      {6, false, -7},
      {5, false, 6},
      {5, true, 5},
      {4, false, -4},
      {3, false, 3},
      {3, true, 2},
      {2, false, -1}}},
};

TEST(ExpandWonGameTest, RowsOfEveryGameLengthForBothOwnMarks) {
  for (const LengthCase& game : kLengthCases) {
    for (char ownMark : {'X', 'O'}) {
      SCOPED_TRACE(game.cells + " own mark " + ownMark);
      std::vector<WeightedRow> rows = ExpandWonGame(game.cells, ownMark);
      // A wrong number of rows must end the test here, because the loop uses the same index for
      // both lists.
      ASSERT_EQ(rows.size(), game.rows.size());
      for (size_t i = 0; i < rows.size(); ++i) {
        const ExpectedRow& want = game.rows[i];
        const char otherMark = ownMark == 'X' ? 'O' : 'X';
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(rows[i].board,
                  ViewOf(game.cells, want.move, want.swappedView ? otherMark : ownMark));
        EXPECT_EQ(rows[i].cell, game.cells[want.move - 1]);
        EXPECT_EQ(rows[i].weight, want.weight);
      }
    }
  }
}

TEST(ExpandWonGameTest, OwnMarkOIsOwnMarkXWithMarksExchanged) {
  for (const LengthCase& game : kLengthCases) {
    std::vector<WeightedRow> rowsX = ExpandWonGame(game.cells, 'X');
    for (WeightedRow& row : rowsX) row.board = Exchanged(row.board);
    EXPECT_EQ(ExpandWonGame(game.cells, 'O'), rowsX) << game.cells;
  }
}

TEST(ExpandWonGameTest, EveryBoardHasTheOwnMarkToMoveAndTheCellEmpty) {
  for (const LengthCase& game : kLengthCases) {
    for (char ownMark : {'X', 'O'}) {
      for (const WeightedRow& row : ExpandWonGame(game.cells, ownMark)) {
        const char otherMark = ownMark == 'X' ? 'O' : 'X';
        auto own = std::count(row.board.begin(), row.board.end(), ownMark);
        auto other = std::count(row.board.begin(), row.board.end(), otherMark);
        // Equal counts mean the own mark moved first in the game; one more of the other mark means
        // it moved second. In both cases the own mark is next.
        EXPECT_TRUE(other == own || other == own + 1) << row.board;
        EXPECT_EQ(row.board[row.cell - 'A'], '#') << row.board << " " << row.cell;
      }
    }
  }
}

TEST(ExpandWonGameTest, MalformedGamesGiveNoRows) {
  // In order: no move, too few moves to win, A taken twice, a cell past I, lower case, a blank,
  // and more moves than the board has cells.
  for (const char* cells : {"", "A", "ADBEA", "ADBEJ", "adbec", "ADB EC", "ABCDEFGHIA"}) {
    EXPECT_TRUE(ExpandWonGame(cells, 'X').empty()) << '"' << cells << '"';
  }
  for (char ownMark : {'x', 'o', '#', '\0'}) {
    EXPECT_TRUE(ExpandWonGame("ADBEC", ownMark).empty()) << int(ownMark);
  }
}

}  // namespace
}  // namespace noughts::testing
