#include "learning/expand_won_game.h"

#include <array>

#include "state/game_state.h"

namespace noughts {

namespace {

// A game names at most nine distinct cells A..I; anything else yields no rows
// rather than a board with marks outside it.
bool IsPlayableSequence(std::string_view cells) {
  if (cells.size() > kCellCount) return false;
  std::array<bool, kCellCount> taken{};
  for (char letter : cells) {
    if (letter < 'A' || letter > 'I' || taken[CellIndex(letter)]) return false;
    taken[CellIndex(letter)] = true;
  }
  return true;
}

// The position before move `move` (1-based): the mover's cells in `moverMark`,
// the opponent's in the other mark. Moves of the same parity as `move` are the mover's.
std::string ViewBeforeMove(std::string_view cells, size_t move, char moverMark) {
  std::string board(kCellCount, kKeyEmpty);
  for (size_t earlier = 1; earlier < move; ++earlier) {
    bool byMover = (move - earlier) % 2 == 0;
    board[CellIndex(cells[earlier - 1])] = byMover ? moverMark : OtherMark(moverMark);
  }
  return board;
}

}  // namespace

std::vector<ExpansionRow> ExpansionRows(int moves) {
  std::vector<ExpansionRow> rows;
  if (moves < 2 || moves > kCellCount) return rows;
  const bool winnerMovedFirst = moves % 2 == 1;
  int64_t counter = 0;
  // Built in play order, the swapped view before the mover's view, then reversed.
  for (int move = 2; move <= moves; ++move) {
    const bool byWinner = (moves - move) % 2 == 0;
    if (byWinner) {
      ++counter;
      if (winnerMovedFirst) rows.push_back({move, true, true, counter});
      ++counter;
      rows.push_back({move, true, false, counter});
    } else {
      ++counter;
      rows.push_back({move, false, false, -counter});
    }
  }
  return {rows.rbegin(), rows.rend()};
}

std::vector<WeightedRow> ExpandWonGame(std::string_view cells, char ownMark) {
  std::vector<WeightedRow> rows;
  if ((ownMark != kMarkX && ownMark != kMarkO) || !IsPlayableSequence(cells)) return rows;
  for (const ExpansionRow& row : ExpansionRows(static_cast<int>(cells.size()))) {
    char moverMark = row.swappedView ? OtherMark(ownMark) : ownMark;
    rows.push_back({ViewBeforeMove(cells, row.move, moverMark), cells[row.move - 1], row.weight});
  }
  return rows;
}

}  // namespace noughts
