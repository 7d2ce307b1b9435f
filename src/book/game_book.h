// The built-in game book: weighted rows from 155 recorded won games, seen by
// computer X, and the same rows with X and O exchanged for computer O.
#pragma once

#include "shell/game_state.h"

namespace noughts {

// Adds the weight of every book row whose board is boardKey to the cellScores
// of the computer player of `ownMark`.
void AddBookWeights(GameState& state, char ownMark);
inline void AddBookWeightsX(GameState& s) { AddBookWeights(s, 'X'); }
inline void AddBookWeightsO(GameState& s) { AddBookWeights(s, 'O'); }

}  // namespace noughts
