// The board's own routine: placing a move, drawing the board and keeping every
// board form, history and judgement flag in step.
#pragma once

#include "platform/text_screen.h"
#include "state/game_state.h"

namespace noughts {

// Clears the screen, places moverMark on the cell named by moveLetter when it
// is empty, and draws the board (rows 5, 11 and 17; the cursor is left at the
// start of row 22). With a mover it then counts the move, rebuilds the board
// forms, histories and lineStrings, judges the board and sets the mover's
// who-just-moved flag for the game type. With moverMark "" it only redraws.
void ApplyMove(GameState& state, TextScreen& screen);

// Each line of the board as the three shownCells of its cells.
void RebuildLineStrings(GameState& state);

}  // namespace noughts
