/*
 * Turns one move into an updated screen and game state, with ApplyMove running the steps in a
 * fixed order. The shown cells are the source: the key cells, their swapped twin and the line
 * strings are brought up to date from them, and the judgement reads the line strings. A call
 * without a mover stops after drawing, so redraws leave counters, histories and flags alone.
 */
#include "shell/board.h"

namespace noughts {
namespace {

void DrawBoard(const GameState& s, TextScreen& screen) {
  screen.PrintBlankLines(4);
  for (int row = 0; row < 3; ++row) {
    auto label = [&](int column) {
      std::string text = "(X)= ";
      text[1] = CellLetterOf(row * 3 + column);
      return text;
    };
    auto shown = [&](int column) { return std::string(1, s.shownCells[row * 3 + column]); };
    screen.PrintLine({Tab(20), Text(label(0)), Text(shown(0)), Tab(40), Text(label(1)),
                      Text(shown(1)), Tab(60), Text(label(2)), Text(shown(2))});
    screen.PrintBlankLines(row < 2 ? 5 : 4);
  }
}

void PlaceMark(GameState& s) {
  if (s.moverMark.size() != 1) return;
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (s.moveLetter == std::string(1, CellLetterOf(cell)) && s.shownCells[cell] == kShownEmpty) {
      s.shownCells[cell] = s.moverMark[0];
    }
  }
}

void UpdateBoardForms(GameState& s) {
  char mover = s.moverMark[0];
  for (int cell = 0; cell < kCellCount; ++cell) {
    // A cell shown but not yet keyed is taken as the move just made, so it gets the mover's mark;
    // cells keyed earlier keep theirs.
    if (s.shownCells[cell] != kShownEmpty && s.keyCells[cell] == kKeyEmpty)
      s.keyCells[cell] = mover;
  }
  s.otherMark = std::string(1, OtherMark(mover));
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (s.shownCells[cell] != kShownEmpty && s.swappedKeyCells[cell] == kKeyEmpty) {
      s.swappedKeyCells[cell] = s.otherMark[0];
    }
  }
  // The histories are indexed by moveCount itself: move 1 is kept out of moveHistory, and a ninth
  // move enters moveHistory but not the two key histories.
  if (s.moveCount >= 2 && s.moveCount <= 9) s.moveHistory[s.moveCount] = s.moveLetter;
  s.boardKey.assign(s.keyCells.begin(), s.keyCells.end());
  s.finalBoardKey = s.boardKey;
  s.swappedBoardKey.assign(s.swappedKeyCells.begin(), s.swappedKeyCells.end());
  if (s.moveCount >= 1 && s.moveCount <= 8) {
    s.keyHistory[s.moveCount] = s.boardKey;
    s.swappedKeyHistory[s.moveCount] = s.swappedBoardKey;
  }
}

// Every test runs; the flags are only ever set here, never cleared.
void Judge(GameState& s) {
  for (const std::string& line : s.lineStrings) {
    if (line == "OOO") s.oWonFlag = 1;
  }
  for (const std::string& line : s.lineStrings) {
    if (line == "XXX") s.xWonFlag = 1;
  }
  // Set on a ninth move even when it wins, so a reader must test the win flags first.
  if (s.moveCount > 8) s.boardFullFlag = 1;
}

// The who-just-moved flag of each game type's X and O player.
struct MovedFlags {
  int16_t GameState::*x;
  int16_t GameState::*o;
};
constexpr MovedFlags kMovedFlags[] = {
    {&GameState::computerXMovedFlag, &GameState::humanOMovedFlag},     // human vs computer
    {&GameState::computerXMovedFlag, &GameState::computerOMovedFlag},  // computer vs computer
    {&GameState::computerXMovedFlag, &GameState::randomOMovedFlag},    // random vs computer
    {&GameState::humanXMovedFlag, &GameState::humanOMovedFlag},        // human vs human
};

void SetMovedFlag(GameState& s) {
  if (s.gameType < kHumanVsComputer || s.gameType > kHumanVsHuman) return;
  // Game types run from 1, so type 3 reads row 2; the range check above keeps the index inside the
  // table.
  const MovedFlags& flags = kMovedFlags[s.gameType - 1];
  if (s.moverMark == "X") s.*flags.x = 1;
  if (s.moverMark == "O") s.*flags.o = 1;
}

}  // namespace

void RebuildLineStrings(GameState& s) {
  for (int line = 0; line < kLineCount; ++line) {
    const auto& cells = kBoardLines[line];
    s.lineStrings[line] = {s.shownCells[cells[0]], s.shownCells[cells[1]], s.shownCells[cells[2]]};
  }
}

void ApplyMove(GameState& s, TextScreen& screen) {
  screen.ClearScreen();
  PlaceMark(s);
  DrawBoard(s, screen);
  if (s.moverMark.empty()) return;
  ++s.moveCount;
  // The opening move of this game decides who opens the next one; StartGame reads it from
  // nextFirstMover.
  if (s.moveCount == 1) {
    if (s.moverMark == "O") s.nextFirstMover = "X";
    if (s.moverMark == "X") s.nextFirstMover = "O";
  }
  UpdateBoardForms(s);
  RebuildLineStrings(s);
  // Judge needs the raised moveCount and the fresh lineStrings, so both come before it.
  Judge(s);
  SetMovedFlag(s);
}

}  // namespace noughts
