/*
 * Turns the recorded won games into weighted rows for each mark, then adds the rows that match the
 * current board to that mark's cell scores. Records become a book and the book becomes an index by
 * board; both are kept in function statics, built on first use. Later calls look up a single
 * board's group instead of passing over the whole book.
 */
#include "book/game_book.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace noughts {

namespace {

// The book's rows grouped by board, each group in book order. Looking a board
// up here adds exactly what a pass over every row would add.
using BookIndex = std::unordered_map<std::string, std::vector<std::pair<char, int64_t>>>;

BookIndex IndexByBoard(const std::vector<BookRow>& rows) {
  BookIndex index;
  for (const BookRow& row : rows) index[row.board].emplace_back(row.cell, row.weight);
  return index;
}

const BookIndex& BookIndexOf(char ownMark) {
  static const BookIndex xIndex = IndexByBoard(GameBook(kMarkX));
  static const BookIndex oIndex = IndexByBoard(GameBook(kMarkO));
  // Any mark but X gets O's index here, so AddBookWeights turns other marks away first.
  return ownMark == kMarkX ? xIndex : oIndex;
}

}  // namespace

std::vector<BookRow> BuildGameBook(char ownMark) {
  std::vector<BookRow> rows;
  for (std::string_view record : GameRecords()) {
    std::vector<WeightedRow> recordRows = ExpandWonGame(record, ownMark);
    rows.insert(rows.end(), recordRows.begin(), recordRows.end());
  }
  return rows;
}

const std::vector<BookRow>& GameBook(char ownMark) {
  static const std::vector<BookRow> xBook = BuildGameBook(kMarkX);
  static const std::vector<BookRow> oBook = BuildGameBook(kMarkO);
  // The function returns a reference, so even the empty book must outlive the call.
  static const std::vector<BookRow> noBook;
  if (ownMark == kMarkX) return xBook;
  return ownMark == kMarkO ? oBook : noBook;
}

void AddBookWeights(GameState& state, char ownMark) {
  if (ownMark != kMarkX && ownMark != kMarkO) return;
  const BookIndex& index = BookIndexOf(ownMark);
  auto found = index.find(state.boardKey);
  if (found == index.end()) return;
  CellScores& scores = ownMark == kMarkX ? state.xCellScores : state.oCellScores;
  for (auto [cell, weight] : found->second) {
    int64_t& score = scores[CellIndex(cell)];
    // A cell listed twice for one board earns both weights: rows of 3 and 2 raise its score by 5.
    score = WrappingAdd(score, weight);
  }
}

}  // namespace noughts
