/*
 * Checks what one lookup in the game book adds to a player's nine cell scores. The cases set a
 * board key on a fresh state, call AddBookWeights and read the scores back. Fixed figures pin down
 * chosen boards, while a plain pass over the book's rows and the exchange of marks confirm the
 * sums on a much larger set. Further tests cover near-miss keys, unknown marks, repeated calls,
 * wrapping and fields that must stay unchanged.
 */
#include "book/game_book.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace noughts {
namespace {

// The old character alone decides each result, so no mark is exchanged twice and '#' stays as it
// is.
std::string Swapped(std::string board) {
  for (char& c : board) c = c == 'X' ? 'O' : c == 'O' ? 'X' : c;
  return board;
}

// What one call adds to the scores of `mark` on `board`, from scores at 0.
CellScores Added(const std::string& board, char mark) {
  // A new state for each call, because the weights are added to whatever the scores already hold.
  GameState state;
  state.boardKey = board;
  AddBookWeights(state, mark);
  return mark == 'X' ? state.xCellScores : state.oCellScores;
}

// The same, by a pass over every row of the book.
CellScores AddedByFullPass(const std::string& board, char mark) {
  CellScores scores{};
  // Deliberately uses no lookup structure, so it can serve as an independent answer to compare
  // with.
  for (const BookRow& row : GameBook(mark)) {
    if (row.board == board) scores[row.cell - 'A'] += row.weight;
  }
  return scores;
}

int MatchingRows(const std::string& board, char mark) {
  int rows = 0;
  // Counting the rows tells a board without any from one whose weights cancel out; the scores
  // alone would show 0 for both.
  for (const BookRow& row : GameBook(mark)) rows += row.board == board;
  return rows;
}

constexpr CellScores kNothing{};

// Pairs the row count with the sum, as several rows can fall on one cell: three rows of 11 give H
// its 33 on "OXXXX#O#O".
struct CallCase {
  std::string board;
  int matchingRows;
  CellScores added;  // A..I
};

// What one call of computer O's book adds, board by board.
const std::vector<CallCase> kCallsForO = {
    {"X########", 19, {0, 5, 6, 0, -3, 0, 4, 1, 1}},
    {"#X#######", 17, {-1, 0, -1, -1, -4, -2, -1, 0, -1}},
    {"##X######", 24, {4, 6, 0, 4, -1, 2, 8, 3, 4}},
    {"###X#####", 9, {0, 0, 0, 0, -7, 1, 0, 0, 0}},
    {"####X####", 14, {0, -1, -2, -1, 0, -1, 2, -1, -1}},
    {"#####X###", 10, {1, 0, -1, 0, 2, 0, 0, 0, 0}},
    {"######X##", 26, {3, 1, 8, 2, -2, 8, 0, 4, 1}},
    {"#######X#", 7, {0, -1, 0, 0, -4, 1, 0, 0, 0}},
    {"########X", 29, {1, 0, 1, 6, -5, 2, 6, 2, 0}},
    {"O###X####", 6, {0, 0, 0, 0, 0, 6, 0, 6, 0}},
    {"##O#X####", 11, {0, -3, 0, 3, 0, 0, 14, 3, 0}},
    {"XXO#XX#OO", 2, {0, 0, 0, 0, 0, 0, 22, 0, 0}},
    {"#O#XX#OOX", 2, {0, 0, 0, 0, 0, -1, 0, 0, 0}},
    {"OXXXX#O#O", 3, {0, 0, 0, 0, 0, 0, 0, 33, 0}},
    {"X#O##OXOX", 3, {0, 0, 0, 0, -27, 0, 0, 0, 0}},
    // Rotations and reflections are other boards: only the written one matches.
    {"#####O##X", 2, {0, 4, 0, 0, 0, 0, 0, 0, 0}},
    {"######XO#", 0, kNothing},
    // Present only with X to move; O's book holds the exchanged board.
    {"##O#OXX##", 0, kNothing},
    {"##X#XOO##", 2, {0, 0, 0, -12, 0, 0, 0, 0, 0}},
    {"####O####", 0, kNothing},
};

TEST(AddBookWeightsTest, OneCallForO) {
  for (const CallCase& call : kCallsForO) {
    SCOPED_TRACE(call.board);
    EXPECT_EQ(MatchingRows(call.board, 'O'), call.matchingRows);
    EXPECT_EQ(Added(call.board, 'O'), call.added);
  }
}

// In X's book the opponent's marks are O, so a game opened at E reads "####O####" here. Its
// figures equal those of O's book for "####X####".
TEST(AddBookWeightsTest, OneCallForX) {
  const std::vector<CallCase> calls = {
      // The first mover took E: G stands alone above the rest.
      {"####O####", 14, {0, -1, -2, -1, 0, -1, 2, -1, -1}},
      // Two identical rows (records 1 and 121) both add.
      {"OOX#OO#XX", 2, {0, 0, 0, 0, 0, 0, 22, 0, 0}},
      // H's rows +3 and -3 cancel out.
      {"####OX###", 5, {0, 3, 0, 0, 0, 0, -3, 0, 2}},
      {"X###O####", 6, {0, 0, 0, 0, 0, 6, 0, 6, 0}},
      {"#########", 0, kNothing},
      // Not a position with X to move.
      {"X########", 0, kNothing},
      {"####X####", 0, kNothing},
  };
  for (const CallCase& call : calls) {
    SCOPED_TRACE(call.board);
    EXPECT_EQ(MatchingRows(call.board, 'X'), call.matchingRows);
    EXPECT_EQ(Added(call.board, 'X'), call.added);
  }
}

TEST(AddBookWeightsTest, OnlyTheExactNineCharactersMatch) {
  // Near misses of real boards: lower-case marks, one character too few or too many, and padding
  // in front or behind. The last two have nine valid characters but no row.
  for (const char* board : {"", "####o####", "####x####", "oox#oo#xx", "####X###", "####X#####",
                            " ####X####", "####X#### ", "####X####\n", "XXXOO####", "XOXOXOOXO"}) {
    for (char mark : {'X', 'O'}) {
      EXPECT_EQ(Added(board, mark), kNothing) << '"' << board << "\" " << mark;
    }
  }
  // The explicit length keeps the NUL as a tenth character. Without it the string would end after
  // nine and match a real board.
  std::string withNul("####X####\0", 10);
  EXPECT_EQ(Added(withNul, 'O'), kNothing);
}

TEST(AddBookWeightsTest, MarkOtherThanXOrOAddsNothing) {
  // Both score arrays are checked, so an unknown mark may not fall through to either player.
  for (char mark : {'x', 'o', '#', '\0'}) {
    GameState state;
    state.boardKey = "####O####";
    AddBookWeights(state, mark);
    EXPECT_EQ(state.xCellScores, kNothing);
    EXPECT_EQ(state.oCellScores, kNothing);
  }
}

TEST(AddBookWeightsTest, CallsAddOnTopOfEarlierScores) {
  GameState state;
  state.boardKey = "####X####";
  state.oCellScores = {5, 5, 5, 5, 5, 5, 5, 5, 5};
  AddBookWeightsO(state);
  AddBookWeightsO(state);
  // Two calls add each weight twice to the starting 5: C gets 5 - 2 - 2 = 1 and G gets 5 + 2 + 2 =
  // 9.
  EXPECT_EQ(state.oCellScores, (CellScores{5, 3, 1, 3, 5, 3, 9, 3, 3}));
}

TEST(AddBookWeightsTest, ScoresWrapInsteadOfOverflowing) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  GameState state;
  state.boardKey = "OXXXX#O#O";  // H +33
  state.oCellScores[7] = kMax;
  AddBookWeightsO(state);
  // The first of the 33 steps takes kMax to kMin, and the other 32 count up from there.
  EXPECT_EQ(state.oCellScores[7], kMin + 32);

  state.boardKey = "X#O##OXOX";  // E -27
  state.oCellScores[4] = kMin;
  AddBookWeightsO(state);
  // The same in the other direction: one step down from kMin gives kMax, and 26 remain.
  EXPECT_EQ(state.oCellScores[4], kMax - 26);
}

// Everything in the state but the scores of the player being served.
auto FieldsBesides(const GameState& s, char mark) {
  // make_tuple copies the values, so a tuple taken before a call does not change with the state. A
  // new field of GameState is covered only once it is listed here.
  return std::make_tuple(
      s.useXAi, s.useOAi, s.useXLearning, s.useOLearning, s.saveXLearning, s.saveOLearning,
      s.gameType, s.playSpeed, s.delayCounter, s.gamesLeft, s.gamesPlayed, s.oWins, s.xWins,
      s.draws, s.nextFirstMover, s.lastResult, s.lastMove, s.firstMoverAnswer, s.againAnswer,
      s.moveLetter, s.moverMark, s.otherMark, s.shownCells, s.keyCells, s.swappedKeyCells,
      s.boardKey, s.swappedBoardKey, s.finalBoardKey, s.moveCount, s.moveHistory, s.keyHistory,
      s.swappedKeyHistory, s.lineStrings, s.xWonFlag, s.oWonFlag, s.boardFullFlag, s.xWinFound,
      s.xBlockFound, s.oWinFound, s.oBlockFound, s.humanXMovedFlag, s.humanOMovedFlag,
      s.computerXMovedFlag, s.computerOMovedFlag, s.randomOMovedFlag,
      mark == 'X' ? s.oCellScores : s.xCellScores, s.xScoreThreshold, s.oScoreThreshold,
      s.randomPick, s.xStoreName, s.oStoreName, s.checkStoreName, s.xStoreRecord.board,
      s.xStoreRecord.cell, s.xStoreRecord.weight, s.oStoreRecord.finalBoard, s.readFinalKey,
      s.recordWeight, s.recordCount, s.alreadyLearnedFlag, s.learnedTotal);
}

TEST(AddBookWeightsTest, TouchesNothingButThePlayersScores) {
  for (auto [board, mark] : {std::pair{"####O####", 'X'}, std::pair{"####X####", 'O'}}) {
    GameState state;
    state.boardKey = board;
    state.swappedBoardKey = Swapped(board);
    state.moveCount = 1;
    // Starting scores other than 0 make it visible if the other player's scores are cleared or
    // overwritten.
    state.xCellScores = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    state.oCellScores = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    state.moveHistory[2] = "E";
    state.useXLearning = state.useOLearning = "Y";
    state.randomPick = 3;
    auto before = FieldsBesides(state, mark);
    AddBookWeights(state, mark);
    EXPECT_EQ(FieldsBesides(state, mark), before) << mark;
  }
}

// Book boards of both books, some of their images and boards no record reaches.
std::set<std::string> BoardsToCompare() {
  std::set<std::string> boards = {"#########", "XXXXXXXXX", "XOXOXOOXO", "X#O#X#O#X",
                                  "O##X##X##", "##X##O##X", "XO#######"};
  for (char mark : {'X', 'O'}) {
    for (const BookRow& row : GameBook(mark)) {
      boards.insert(row.board);
      // Reading the nine cells backwards is a half turn of the board: "########X" becomes
      // "X########". The set drops images that are present already.
      boards.insert(std::string(row.board.rbegin(), row.board.rend()));
    }
  }
  return boards;
}

TEST(AddBookWeightsTest, IndexAddsWhatAPassOverEveryRowAdds) {
  for (const std::string& board : BoardsToCompare()) {
    for (char mark : {'X', 'O'}) {
      // Stops at the first difference and names the board and mark, since one fault could
      // otherwise repeat over many boards.
      ASSERT_EQ(Added(board, mark), AddedByFullPass(board, mark)) << board << " " << mark;
    }
  }
}

TEST(AddBookWeightsTest, OOnABoardAddsWhatXAddsOnTheBoardWithMarksExchanged) {
  for (const std::string& board : BoardsToCompare()) {
    // Both sides come from AddBookWeights, so this checks that the two books agree, while the test
    // above checks the sums themselves.
    ASSERT_EQ(Added(board, 'O'), Added(Swapped(board), 'X')) << board;
  }
}

}  // namespace
}  // namespace noughts
