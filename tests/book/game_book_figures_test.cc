// The book's own figures: a slip in one transcribed record or in the rule that
// expands it shows up in at least one of these counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "book/game_book.h"

namespace noughts {
namespace {

// Each character is decided once from its old value, so an X turned into O is not turned back; '#'
// stays. "XO#" becomes "OX#".
std::string Swapped(std::string board) {
  for (char& c : board) c = c == 'X' ? 'O' : c == 'O' ? 'X' : c;
  return board;
}

// Counts the cells that are not '#', and holds just for boards of nine characters.
int Marks(const std::string& board) {
  return static_cast<int>(9 - std::count(board.begin(), board.end(), '#'));
}

bool HasCompleteLine(const std::string& board) {
  for (const auto& line : kBoardLines) {
    char first = board[line[0]];
    // The test for '#' keeps three empty cells from passing as a complete line.
    if (first != '#' && first == board[line[1]] && first == board[line[2]]) return true;
  }
  return false;
}

// Some line holds two marks of one player and an empty third cell.
bool HasTwoInALine(const std::string& board) {
  for (const auto& line : kBoardLines) {
    std::string cells = {board[line[0]], board[line[1]], board[line[2]]};
    auto empty = std::count(cells.begin(), cells.end(), '#');
    // With exactly one cell empty, the other two must carry the same mark: "XX#" passes, "XO#"
    // does not.
    if (empty == 1 && (std::count(cells.begin(), cells.end(), 'X') == 2 ||
                       std::count(cells.begin(), cells.end(), 'O') == 2)) {
      return true;
    }
  }
  return false;
}

// A board missing from the map starts at 0, so the counts add up to the size of the book.
std::map<std::string, int> RowsPerBoard(const std::vector<BookRow>& book) {
  std::map<std::string, int> rows;
  for (const BookRow& row : book) ++rows[row.board];
  return rows;
}

const std::vector<BookRow>& BookX() {
  return GameBook('X');
}
const std::vector<BookRow>& BookO() {
  return GameBook('O');
}

// Replays each record on an empty board. X makes the moves at even indexes, so a record of odd
// length is won by X and one of even length by O.
TEST(GameRecordsTest, EveryRecordIsAWonGameEndingOnItsFirstCompleteLine) {
  ASSERT_EQ(GameRecords().size(), 155u);
  for (std::string_view record : GameRecords()) {
    SCOPED_TRACE(std::string(record));
    // Five moves is the shortest win, the first mover's third mark; nine fill the board.
    ASSERT_GE(record.size(), 5u);
    ASSERT_LE(record.size(), 9u);
    std::string board(9, '#');
    for (size_t move = 0; move < record.size(); ++move) {
      ASSERT_TRUE(record[move] >= 'A' && record[move] <= 'I');
      ASSERT_EQ(board[record[move] - 'A'], '#') << "cell taken twice";
      // Looks at the board before the move is placed, so the line completed by the last move
      // itself does not fail the test.
      EXPECT_FALSE(HasCompleteLine(board)) << "line complete before the last move";
      board[record[move] - 'A'] = move % 2 == 0 ? 'X' : 'O';
    }
    const char winner = record.size() % 2 == 1 ? 'X' : 'O';
    int winnerLines = 0;
    for (const auto& line : kBoardLines) {
      winnerLines +=
          board[line[0]] == winner && board[line[1]] == winner && board[line[2]] == winner;
    }
    // One final move can complete two lines at once, such as a row and a diagonal. No record may
    // do so.
    EXPECT_EQ(winnerLines, 1);
  }
}

TEST(GameRecordsTest, RecordsAndRowsPerLength) {
  std::map<size_t, int> records;
  for (std::string_view record : GameRecords()) ++records[record.size()];
  EXPECT_EQ(records, (std::map<size_t, int>{{5, 3}, {6, 3}, {7, 65}, {8, 68}, {9, 16}}));

  std::map<size_t, size_t> rows;
  for (std::string_view record : GameRecords())
    rows[record.size()] += ExpandWonGame(record, 'X').size();
  // Divided by the record counts above, these totals give 6, 5, 9, 7 and 12 rows per record for
  // lengths 5 to 9. Together they make the 1286 rows of a book.
  EXPECT_EQ(rows, (std::map<size_t, size_t>{{5, 18}, {6, 15}, {7, 585}, {8, 476}, {9, 192}}));
}

TEST(GameBookFiguresTest, BothBooksHold1286Rows) {
  EXPECT_EQ(BookX().size(), 1286u);
  EXPECT_EQ(BookO().size(), 1286u);
}

// Equality of the vectors covers order and repeats as well as content, so merging equal rows or
// sorting the book would fail here.
TEST(GameBookFiguresTest, BookIsTheRecordsRowsInRecordOrder) {
  std::vector<BookRow> rows;
  for (std::string_view record : GameRecords()) {
    for (const WeightedRow& row : ExpandWonGame(record, 'X')) rows.push_back(row);
  }
  EXPECT_EQ(BookX(), rows);
  EXPECT_EQ(BuildGameBook('X'), BookX());
  EXPECT_EQ(BuildGameBook('O'), BookO());
  // A mark that is neither 'X' nor 'O', even a lower-case one, gets an empty book rather than one
  // of the two real ones.
  EXPECT_TRUE(BuildGameBook('x').empty());
  EXPECT_TRUE(GameBook('#').empty());
}

// The first seven rows run backwards through one eight-move record, from its last move, where X
// completes G-H-I at G, to its second, C. The winner's moves weigh 11, 8, 5 and 2, the loser's -9,
// -6 and -3. The next nine rows come from a seven-move record, where a winner's move appears twice
// with the marks exchanged, as C does with 9 and 8.
TEST(GameBookFiguresTest, FirstSixteenRowsOfBookX) {
  const std::vector<BookRow> expected = {
      {"OOX#OO#XX", 'G', 11}, {"XXO#X##OO", 'F', -9}, {"OOX#O##X#", 'I', 8}, {"#XO#X##O#", 'A', -6},
      {"#OX#O####", 'H', 5},  {"##O#X####", 'B', -3}, {"####O####", 'C', 2}, {"###OOXXOX", 'C', 9},
      {"###XXOOXO", 'C', 8},  {"###XXOO#O", 'H', -7}, {"###OOXX##", 'I', 6}, {"###XXOO##", 'I', 5},
      {"####XOO##", 'D', -4}, {"####O#X##", 'F', 3},  {"####X#O##", 'F', 2}, {"######O##", 'E', -1},
  };
  // Must stop the test on a short book, because the next line reads up to begin() + 16.
  ASSERT_GE(BookX().size(), expected.size());
  EXPECT_EQ(std::vector<BookRow>(BookX().begin(), BookX().begin() + 16), expected);
}

TEST(GameBookFiguresTest, FirstAndLastRowsOfBookO) {
  ASSERT_EQ(BookO().size(), 1286u);
  EXPECT_EQ(BookO()[0], (BookRow{"XXO#XX#OO", 'G', 11}));
  EXPECT_EQ(BookO()[1], (BookRow{"OOX#O##XX", 'F', -9}));
  EXPECT_EQ(BookO()[2], (BookRow{"XXO#X##O#", 'I', 8}));
  // The last three rows step back through the final record: G opened, F answered, then came B and
  // A.
  EXPECT_EQ(BookO()[1283], (BookRow{"#X###OX##", 'A', 5}));
  EXPECT_EQ(BookO()[1284], (BookRow{"#####XO##", 'B', -3}));
  EXPECT_EQ(BookO()[1285], (BookRow{"######X##", 'F', 2}));
}

// Only the board may differ between rows of equal index; swapped keeps the cell and weight of X's
// row, so these are compared too.
TEST(GameBookFiguresTest, BookORowsAreBookXRowsWithMarksExchanged) {
  ASSERT_EQ(BookO().size(), BookX().size());
  for (size_t i = 0; i < BookX().size(); ++i) {
    BookRow swapped = BookX()[i];
    swapped.board = Swapped(swapped.board);
    EXPECT_EQ(BookO()[i], swapped) << "row " << i + 1;
  }
}

TEST(GameBookFiguresTest, InvariantsOfEveryRow) {
  // Pointers to the books go into the list, which avoids copying them.
  for (auto [book, ownMark] : {std::pair{&BookX(), 'X'}, std::pair{&BookO(), 'O'}}) {
    const char otherMark = ownMark == 'X' ? 'O' : 'X';
    for (const BookRow& row : *book) {
      SCOPED_TRACE(row.board + " " + row.cell);
      // A fatal check, because the cell lookup further down needs nine characters.
      ASSERT_EQ(row.board.size(), 9u);
      EXPECT_EQ(row.board.find_first_not_of("XO#"), std::string::npos);
      // An opening move has no row, so the board is never empty; a free cell must remain for the
      // row's own move, so it never holds nine marks.
      EXPECT_GE(Marks(row.board), 1);
      EXPECT_LE(Marks(row.board), 8);
      EXPECT_FALSE(HasCompleteLine(row.board));
      auto own = std::count(row.board.begin(), row.board.end(), ownMark);
      auto other = std::count(row.board.begin(), row.board.end(), otherMark);
      // The book's player is the one to move: the counts are equal if that player moved first, and
      // the opponent is one ahead otherwise.
      EXPECT_TRUE(other == own || other == own + 1);
      ASSERT_TRUE(row.cell >= 'A' && row.cell <= 'I');
      EXPECT_EQ(row.board[row.cell - 'A'], '#');
      EXPECT_NE(row.weight, 0);
    }
  }
}

TEST(GameBookFiguresTest, RowsBySideToMove) {
  int firstMoverRows = 0;
  for (const BookRow& row : BookO()) {
    // Equal counts mean that the first mover is to move. The comparison adds 1 or 0 to the total.
    firstMoverRows += std::count(row.board.begin(), row.board.end(), 'X') ==
                      std::count(row.board.begin(), row.board.end(), 'O');
  }
  EXPECT_EQ(firstMoverRows, 740);
  EXPECT_EQ(static_cast<int>(BookO().size()) - firstMoverRows, 546);
}

TEST(GameBookFiguresTest, RowsByNumberOfMarks) {
  std::array<int, 10> rows{};
  for (const BookRow& row : BookX()) ++rows[Marks(row.board)];
  // The index is the number of marks. Each of the 155 records gives one row with one mark. With
  // two marks, the 84 records of odd length give a second row, so 155 + 84 = 239.
  EXPECT_EQ(rows, (std::array<int, 10>{0, 155, 239, 155, 239, 152, 230, 84, 32, 0}));
}

TEST(GameBookFiguresTest, RowsByWeightAndTheirSum) {
  std::map<int64_t, int> rows;
  int64_t sum = 0;
  int positive = 0;
  for (const BookRow& row : BookX()) {
    ++rows[row.weight];
    sum += row.weight;
    positive += row.weight > 0;
  }
  // The weight 2 occurs once per record, hence 155 times. The weights -10 and 12 occur only in the
  // 16 nine-move records, once in each.
  EXPECT_EQ(rows, (std::map<int64_t, int>{{-10, 16},
                                          {-9, 68},
                                          {-7, 81},
                                          {-6, 71},
                                          {-4, 84},
                                          {-3, 71},
                                          {-1, 84},
                                          {2, 155},
                                          {3, 84},
                                          {5, 155},
                                          {6, 84},
                                          {8, 152},
                                          {9, 81},
                                          {11, 84},
                                          {12, 16}}));
  EXPECT_EQ(sum, 2504);
  EXPECT_EQ(positive, 811);
  EXPECT_EQ(static_cast<int>(BookX().size()) - positive, 475);
}

TEST(GameBookFiguresTest, DistinctBoardsAndTheMostFrequent) {
  std::map<std::string, int> rows = RowsPerBoard(BookX());
  EXPECT_EQ(rows.size(), 816u);
  // These are the boards that occur in a single row; the other 177 are shared by several rows.
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](auto& e) { return e.second == 1; }), 639);

  std::vector<std::pair<int, std::string>> byCount;
  for (auto& [board, count] : rows) byCount.emplace_back(count, board);
  // Sorting through reverse iterators puts the largest count first. The count leads the pair so
  // that it decides the order before the board does.
  std::sort(byCount.rbegin(), byCount.rend());
  byCount.resize(7);
  const std::vector<std::pair<int, std::string>> expected = {{29, "########O"}, {26, "######O##"},
                                                             {24, "##O######"}, {19, "O########"},
                                                             {17, "#O#######"}, {14, "####O####"}};
  EXPECT_EQ(std::vector(byCount.begin(), byCount.begin() + 6), expected);
  // The seventh entry is kept just for this check: no further board ties with the sixth, so the
  // list above does not depend on how ties are ordered.
  EXPECT_LT(byCount[6].first, 14);

  // Each record gives one row for its second move, on a board with its first move alone.
  std::map<std::string, int> oRows = RowsPerBoard(BookO());
  // The same 29 as for "########O" in X's book: that many records open at I.
  EXPECT_EQ(oRows["########X"], 29);
  int singleMarkRows = 0;
  for (auto& [board, count] : oRows) singleMarkRows += Marks(board) == 1 ? count : 0;
  EXPECT_EQ(singleMarkRows, 155);
}

TEST(GameBookFiguresTest, BoardAndCellPairs) {
  std::map<std::pair<std::string, char>, std::vector<int64_t>> weights;
  // Groups the weights by position and move, so one list shows how differently the records judge
  // the same move.
  for (const BookRow& row : BookX()) weights[{row.board, row.cell}].push_back(row.weight);
  EXPECT_EQ(weights.size(), 1014u);
  int repeated = 0, bothSigns = 0, sumZero = 0, differing = 0;
  size_t mostRows = 0;
  for (auto& [pair, list] : weights) {
    mostRows = std::max(mostRows, list.size());
    if (list.size() < 2) continue;
    ++repeated;
    auto [low, high] = std::minmax_element(list.begin(), list.end());
    // Low and high are iterators to the smallest and largest weight. H on "####OX###" with +3 and
    // -3 counts as having both signs, as differing and as adding up to zero.
    bothSigns += *low < 0 && *high > 0;
    differing += *low != *high;
    int64_t sum = 0;
    for (int64_t w : list) sum += w;
    sumZero += sum == 0;
  }
  EXPECT_EQ(repeated, 169);
  EXPECT_EQ(bothSigns, 42);
  EXPECT_EQ(sumZero, 3);
  EXPECT_EQ(differing, 72);
  EXPECT_EQ(mostRows, 7u);
}

// Equal rows stay separate in the book, and each one adds its weight. E on "###X#####" comes seven
// times with -1, which makes -7 in one call.
TEST(GameBookFiguresTest, RepeatedRows) {
  std::map<std::tuple<std::string, char, int64_t>, int> occurrences;
  for (const BookRow& row : BookO()) ++occurrences[{row.board, row.cell, row.weight}];
  EXPECT_EQ(occurrences.size(), 1088u);
  EXPECT_EQ(
      std::count_if(occurrences.begin(), occurrences.end(), [](auto& e) { return e.second > 1; }),
      135);
  auto most = std::max_element(occurrences.begin(), occurrences.end(),
                               [](auto& a, auto& b) { return a.second < b.second; });
  EXPECT_EQ(most->first, std::make_tuple(std::string("###X#####"), 'E', int64_t{-1}));
  EXPECT_EQ(most->second, 7);
}

// The eight rotations and reflections of a board, the board itself among them.
std::vector<std::string> Images(const std::string& board) {
  // Entry i names the cell that moves to place i: in the second map, G goes to A, a quarter turn
  // clockwise. The first four maps are rotations, the last four reflections.
  static constexpr std::array<std::array<int, 9>, 8> kMaps = {{
      {0, 1, 2, 3, 4, 5, 6, 7, 8},
      {6, 3, 0, 7, 4, 1, 8, 5, 2},
      {8, 7, 6, 5, 4, 3, 2, 1, 0},
      {2, 5, 8, 1, 4, 7, 0, 3, 6},
      {2, 1, 0, 5, 4, 3, 8, 7, 6},
      {6, 7, 8, 3, 4, 5, 0, 1, 2},
      {0, 3, 6, 1, 4, 7, 2, 5, 8},
      {8, 5, 2, 7, 4, 1, 6, 3, 0},
  }};
  std::vector<std::string> images;
  for (const auto& map : kMaps) {
    std::string image(9, '#');
    for (int i = 0; i < 9; ++i) image[i] = board[map[i]];
    images.push_back(image);
  }
  return images;
}

TEST(GameBookFiguresTest, BookIsNotClosedUnderRotationsAndReflections) {
  std::map<std::string, int> rows = RowsPerBoard(BookO());
  std::set<std::string> classes, missingImages;
  int completeClasses = 0;
  for (auto& [board, count] : rows) {
    std::vector<std::string> images = Images(board);
    // The smallest image is the same whichever board of a class is met first, so it can stand for
    // the class.
    std::string canonical = *std::min_element(images.begin(), images.end());
    bool complete = true;
    for (const std::string& image : images) {
      // Uses count because operator[] would insert the missing image into the map being walked.
      if (rows.count(image) == 0) {
        missingImages.insert(image);
        complete = false;
      }
    }
    // A class is counted at its first board only. Its other boards have the same images and would
    // give the same answer.
    if (classes.insert(canonical).second) completeClasses += complete;
  }
  EXPECT_EQ(classes.size(), 252u);
  EXPECT_EQ(completeClasses, 37);
  EXPECT_EQ(missingImages.size(), 1029u);
}

TEST(GameBookFiguresTest, RowsThatLineTacticsWouldPreempt) {
  // Counts rows, not distinct boards. A computer player with line tactics on takes the win or
  // block on such a board and does not ask the book.
  EXPECT_EQ(std::count_if(BookO().begin(), BookO().end(),
                          [](const BookRow& row) { return HasTwoInALine(row.board); }),
            608);
}

}  // namespace
}  // namespace noughts
