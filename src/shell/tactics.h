// A computer player's line tactics: the empty cell that completes a line of its
// own mark, or else the one that blocks a line of the opponent's.
#pragma once

#include "state/game_state.h"

namespace noughts {

// Sets moveLetter to the cell found ("" when none) and the mark's win or block
// flag. Tests go by the blank's place in the line (start, middle, end), then by
// line; when several pass, the last one gives the cell.
void FindWinOrBlock(GameState& state, char ownMark);
inline void FindWinOrBlockX(GameState& s) {
  FindWinOrBlock(s, kMarkX);
}
inline void FindWinOrBlockO(GameState& s) {
  FindWinOrBlock(s, kMarkO);
}

}  // namespace noughts
