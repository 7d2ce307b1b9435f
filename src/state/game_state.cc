/*
 * Returns the game record to its state before the first move and gives routines a view of it by
 * mark. The view refers to the record's own fields, so writes through it change the record, and it
 * must not outlive that record.
 */
#include "state/game_state.h"

namespace noughts {

void ResetGame(GameState& s) {
  s.moveLetter.clear();
  s.moverMark.clear();
  s.otherMark.clear();
  s.shownCells.fill(kShownEmpty);
  s.keyCells.fill(kKeyEmpty);
  s.swappedKeyCells.fill(kKeyEmpty);
  // Both joined keys must agree with the cell arrays filled above: nine cells, nine '#'.
  s.boardKey = "#########";
  s.swappedBoardKey = "#########";
  s.finalBoardKey.clear();
  s.moveCount = 0;
  s.moveHistory.fill("#");
  s.keyHistory.fill("");
  s.swappedKeyHistory.fill("");
  s.lineStrings.fill("");
  s.xWonFlag = s.oWonFlag = s.boardFullFlag = 0;
  s.xWinFound = s.xBlockFound = s.oWinFound = s.oBlockFound = 0;
  s.humanXMovedFlag = s.humanOMovedFlag = 0;
  s.computerXMovedFlag = s.computerOMovedFlag = s.randomOMovedFlag = 0;
  s.xCellScores.fill(0);
  s.oCellScores.fill(0);
  s.xScoreThreshold = s.oScoreThreshold = 0;
  s.randomPick = 0;
  s.xStoreName.clear();
  s.oStoreName.clear();
  s.checkStoreName.clear();
  s.xStoreRecord = LearnRecord{};
  s.oStoreRecord = LearnRecord{};
  s.readFinalKey.clear();
  s.recordWeight = 0;
  s.recordCount = 0;
  s.alreadyLearnedFlag.clear();
  s.learnedTotal = 0;
}

PlayerFields FieldsOf(GameState& s, char mark) {
  if (mark == kMarkX) {
    // The values are matched to PlayerFields by position. Two neighbours of the same type, such as
    // the win and block flags, could be exchanged without a compile error.
    return {kMarkX,        kMarkO,       s.xCellScores,  s.xScoreThreshold, s.xWinFound,
            s.xBlockFound, s.xStoreName, s.xStoreRecord, kXStoreFileName};
  }
  return {kMarkO,        kMarkX,       s.oCellScores,  s.oScoreThreshold, s.oWinFound,
          s.oBlockFound, s.oStoreName, s.oStoreRecord, kOStoreFileName};
}

}  // namespace noughts
