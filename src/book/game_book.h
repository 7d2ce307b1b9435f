// The built-in game book: weighted rows from 155 recorded won games, seen by
// computer X, and the same rows with X and O exchanged for computer O.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "learning/expand_won_game.h"
#include "state/game_state.h"

namespace noughts {

// One row of a book: the position before a recorded move with the book's own
// mark to move, the cell of that move and the weight it earned.
using BookRow = WeightedRow;

// The 155 recorded won games, each as its cells in play order, in book order.
std::span<const std::string_view> GameRecords();

// Builds the book of `ownMark` afresh: the rows ExpandWonGame gives for every
// record in book order. Empty for a mark other than 'X' or 'O'.
std::vector<BookRow> BuildGameBook(char ownMark);

// The book of `ownMark`, built once on first use; safe to call from any thread.
const std::vector<BookRow>& GameBook(char ownMark);

// Adds the weight of every book row whose board is boardKey to the cellScores
// of the computer player of `ownMark`. Reads nothing but boardKey and writes
// nothing but those nine scores; a mark other than 'X' or 'O' adds nothing.
void AddBookWeights(GameState& state, char ownMark);
inline void AddBookWeightsX(GameState& s) {
  AddBookWeights(s, 'X');
}
inline void AddBookWeightsO(GameState& s) {
  AddBookWeights(s, 'O');
}

}  // namespace noughts
