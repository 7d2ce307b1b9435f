// The two learning files: saving a won game, adding learned weights to a
// computer player's scores, counting the records.
#pragma once

#include "platform/platform.h"
#include "shell/game_state.h"

namespace noughts {

// Sets alreadyLearnedFlag to "N" when the game's final board, as played or with
// X and O exchanged, is the final board of a record in the X learning file.
void CheckGameAlreadyLearned(GameState& state, Platform& platform);

// Appends the won game to the learning file of `ownMark`, seen in that mark,
// unless alreadyLearnedFlag is "N". `winner` is the mark that won.
void SaveWinToStore(GameState& state, Platform& platform, char winner, char ownMark);
inline void SaveXWinToStoreX(GameState& s, Platform& p) { SaveWinToStore(s, p, 'X', 'X'); }
inline void SaveXWinToStoreO(GameState& s, Platform& p) { SaveWinToStore(s, p, 'X', 'O'); }
inline void SaveOWinToStoreX(GameState& s, Platform& p) { SaveWinToStore(s, p, 'O', 'X'); }
inline void SaveOWinToStoreO(GameState& s, Platform& p) { SaveWinToStore(s, p, 'O', 'O'); }

// Adds the weights of the records of the mark's learning file whose board is
// boardKey to that computer player's cellScores.
void AddLearnedWeights(GameState& state, Platform& platform, char ownMark);
inline void AddLearnedWeightsX(GameState& s, Platform& p) { AddLearnedWeights(s, p, 'X'); }
inline void AddLearnedWeightsO(GameState& s, Platform& p) { AddLearnedWeights(s, p, 'O'); }

// Sets learnedTotal to the sum of the count fields of the mark's learning file.
void CountLearned(GameState& state, Platform& platform, char ownMark);
inline void CountLearnedX(GameState& s, Platform& p) { CountLearned(s, p, 'X'); }
inline void CountLearnedO(GameState& s, Platform& p) { CountLearned(s, p, 'O'); }

}  // namespace noughts
