/*
 * Picks a move that completes a line for the player or, failing that, blocks the opponent's, with
 * an empty moveLetter as the sign that a search found nothing.
 */
#include "shell/tactics.h"

#include "shell/board.h"

namespace noughts {
namespace {

// Runs the 24 tests for lines holding two `mark`s and one blank.
void FindLineCompletion(GameState& s, char mark) {
  for (int blank = 0; blank < 3; ++blank) {
    std::string pattern(3, mark);
    pattern[blank] = kShownEmpty;
    for (int line = 0; line < kLineCount; ++line) {
      int cell = kBoardLines[line][blank];
      if (s.lineStrings[line] == pattern && s.shownCells[cell] == kShownEmpty) {
        // The scan goes on after a match, so of several openings the last one tested is kept: a
        // blank in a line's third cell beats one in its first.
        s.moveLetter = std::string(1, CellLetterOf(cell));
      }
    }
  }
}

}  // namespace

void FindWinOrBlock(GameState& s, char ownMark) {
  PlayerFields player = FieldsOf(s, ownMark);
  s.moveLetter.clear();
  player.winFound = 0;
  player.blockFound = 0;
  RebuildLineStrings(s);
  FindLineCompletion(s, player.ownMark);
  if (!s.moveLetter.empty()) {
    player.winFound = 1;
    return;
  }
  FindLineCompletion(s, player.otherMark);
  if (!s.moveLetter.empty()) player.blockFound = 1;
}

}  // namespace noughts
