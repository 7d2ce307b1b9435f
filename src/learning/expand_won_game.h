// The rule that turns a won game into weighted rows: the positions before the
// moves, seen by the player to move, with the weight each move earned.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace noughts {

struct WeightedRow {
  std::string board;   // nine characters of 'X', 'O', '#': the position before the move
  char cell = 0;       // 'A'..'I', empty in board
  int64_t weight = 0;  // positive for the winner's moves, negative for the loser's
  bool operator==(const WeightedRow&) const = default;
};

// One row of the expansion of a won game, before its board is drawn: the move
// it is about (1-based), whether the winner made it, whether its board is the
// swapped view, and its weight.
struct ExpansionRow {
  int move;
  bool winnersMove;
  bool swappedView;
  int64_t weight;
};

// The rows of a won game of `moves` moves (2 to 9; none otherwise), in result
// order. A counter steps once per move and twice per winner's move; the
// winner's moves weigh +counter and the loser's -counter, and a win of the
// first mover also gives the swapped view of each of its moves. Last move
// first; within a move the mover's view before the swapped one.
std::vector<ExpansionRow> ExpansionRows(int moves);

// `cells`: the won game's cells in play order ("ADBEC"), 5 to 9 of them, the
// last completing a line. `ownMark`: 'X' or 'O', the mark the rows are seen in.
// Rows stand last move first; within a move the mover's view before the swapped one.
// Cells that are not distinct letters 'A'..'I', more than nine cells, or an own
// mark other than 'X' or 'O' give no rows.
std::vector<WeightedRow> ExpandWonGame(std::string_view cells, char ownMark);

}  // namespace noughts
