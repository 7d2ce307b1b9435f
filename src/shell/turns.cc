// The five turn phases and the pause between moves.
#include <limits>

#include "book/game_book.h"
#include "learning/learning_store.h"
#include "shell/game.h"
#include "shell/scored_pick.h"
#include "shell/tactics.h"

namespace noughts {
namespace {

// Returns a reference into the record, so a caller that clears the flag before a move and tests it
// afterwards reads the live field.
int16_t& HumanMovedFlag(GameState& s, char mark) {
  return mark == kMarkX ? s.humanXMovedFlag : s.humanOMovedFlag;
}

int16_t& ComputerMovedFlag(GameState& s, char mark) {
  return mark == kMarkX ? s.computerXMovedFlag : s.computerOMovedFlag;
}

// The typed answer names a cell in either case; only a lower-case letter a..i
// is turned into its upper-case cell letter.
void UpperCaseCellLetter(std::string& answer) {
  if (answer.size() == 1 && answer[0] >= 'a' && answer[0] <= 'i') answer[0] -= 'a' - 'A';
}

// The length and range tests come first because they keep CellIndex within 0 to 8; an empty line
// or a longer word is simply no cell.
bool NamesEmptyCell(const GameState& s, const std::string& letter) {
  if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'I') return false;
  return s.shownCells[CellIndex(letter[0])] == kShownEmpty;
}

}  // namespace

void SpeedDelay(GameState& state, Platform& platform) {
  const int64_t limit = state.playSpeed;
  // The counter stops at the limit rather than stepping past it, so even the
  // largest play speed cannot overflow; every pass is a step a close can end.
  state.delayCounter = 1;
  // A limit below 1 gives no pause: the counter already starts above it, so the equality test
  // would not stop the loop.
  if (limit < 1) return;
  for (;;) {
    platform.EndOfStep();
    // With a limit of 3, EndOfStep runs three times and the counter is left at 3.
    if (state.delayCounter == limit) return;
    ++state.delayCounter;
  }
}

void Game::SpeedDelay() {
  noughts::SpeedDelay(state_, platform_);
}

void Game::PrintThinkingLine(const char* label) {
  // gamesPlayed counts finished games, so adding 1 gives the number of the game in progress. The
  // label must end with the bracket that is closed here.
  screen_.PrintLine(
      {Text(label), Number(state_.gamesPlayed + 1), Text(") LAST(GM) "), Text(state_.lastResult)});
}

Phase Game::HumanTurn(char mark) {
  if (GameOver()) return Phase::kEndOfGame;
  int16_t& moved = HumanMovedFlag(state_, mark);
  // Without this, a 1 left by the same player's previous turn would end the turn after a rejected
  // answer.
  moved = 0;
  const char* prompt = mark == kMarkX ? " HUMAN(X) MOVE! ENTER THE LETTER (A - I) FOR YOUR MOVE!  "
                                      : " HUMAN(O) MOVE! ENTER THE LETTER (A - I) FOR YOUR MOVE!  ";
  for (;;) {
    // Both fields are set anew on each pass, so another try does not depend on what the rejected
    // answer or the redraw left in them.
    state_.moveLetter.clear();
    state_.moverMark = std::string(1, mark);
    Ask(prompt, state_.moveLetter);
    UpperCaseCellLetter(state_.moveLetter);
    if (NamesEmptyCell(state_, state_.moveLetter)) ApplyMove();
    if (moved == 1) {
      if (mark == kMarkX && state_.gameType == kHumanVsHuman) return Phase::kHumanOTurn;
      if (mark == kMarkO && state_.gameType == kHumanVsComputer) return Phase::kComputerXTurn;
      if (mark == kMarkO && state_.gameType == kHumanVsHuman) return Phase::kHumanXTurn;
    }
    Redraw();
    platform_.EndOfStep();
  }
}

void Game::FirstMovePick() {
  static constexpr char kOpeningCells[] = {'A', 'C', 'E', 'G', 'I'};
  while (state_.moveLetter.empty()) {
    // A draw of 2 picks C. A draw that names a taken cell leaves moveLetter empty, and the loop
    // draws again.
    DrawRandom(5);
    for (int pick = 1; pick <= 5; ++pick) {
      char cell = kOpeningCells[pick - 1];
      if (state_.randomPick == pick && state_.shownCells[CellIndex(cell)] == kShownEmpty) {
        state_.moveLetter = std::string(1, cell);
      }
    }
    platform_.EndOfStep();
  }
}

Phase Game::ComputerTurn(char mark) {
  if (GameOver()) return Phase::kEndOfGame;
  bool isX = mark == kMarkX;
  int16_t& moved = ComputerMovedFlag(state_, mark);
  moved = 0;
  state_.moveLetter.clear();
  state_.moverMark = std::string(1, mark);
  PrintThinkingLine(isX ? "  KORVALIN(X) THINKING!......................GMS("
                        : "  KORVALIN(O) THINKING!......................GMS(");
  SpeedDelay();

  if (state_.moveCount == 0) {
    FirstMovePick();
  } else if (state_.moveCount == 1 && state_.shownCells[CellIndex('E')] == kShownEmpty) {
    state_.moveLetter = "E";  // the centre reply
  }
  // Still empty means that no opening rule applied, as on the second move when the opponent
  // already holds E.
  if (state_.moveLetter.empty()) {
    // The view holds references, so the flags tested below show what FindWinOrBlock sets after the
    // view was taken.
    PlayerFields player = FieldsOf(state_, mark);
    if ((isX ? state_.useXAi : state_.useOAi) == "Y") FindWinOrBlock(state_, mark);
    if (player.winFound != 1 && player.blockFound != 1) {
      const std::string& useLearning = isX ? state_.useXLearning : state_.useOLearning;
      // The weights add to scores kept from this player's earlier turns in the game: a cell at -1
      // that gains 5 now stands at 4.
      if (useLearning == "Y") AddBookWeights(state_, mark);
      if (useLearning == "Y") AddLearnedWeights(state_, platform_, mark);
      ScoredCellPick(state_, platform_, mark);
    }
  }
  ApplyMove();

  if (moved == 1) {
    if (!isX && state_.gameType == kComputerVsComputer) return Phase::kComputerXTurn;
    if (isX && state_.gameType == kHumanVsComputer) return Phase::kHumanOTurn;
    if (isX && state_.gameType == kComputerVsComputer) return Phase::kComputerOTurn;
    if (isX && state_.gameType == kRandomVsComputer) return Phase::kRandomOTurn;
  }
  // Not reached: the pick always names an empty cell. Taking the turn again
  // keeps the machine going rather than stopping it.
  return isX ? Phase::kComputerXTurn : Phase::kComputerOTurn;
}

Phase Game::RandomOTurn() {
  if (GameOver()) return Phase::kEndOfGame;
  state_.randomOMovedFlag = 0;
  state_.moveLetter.clear();
  state_.moverMark = "O";
  PrintThinkingLine("  RANDOM(O) THINKING!........................GMS(");
  // Two pauses in a row: a play speed of 3 makes six steps here, against three for a computer
  // player.
  SpeedDelay();
  SpeedDelay();
  for (;;) {
    // A draw that matches no empty cell, such as a 10, leaves moveLetter empty and leads to
    // another draw.
    DrawRandom(10);
    for (int cell = 0; cell < kCellCount; ++cell) {
      if (state_.randomPick == cell + 1 && state_.shownCells[cell] == kShownEmpty) {
        state_.moveLetter = std::string(1, CellLetterOf(cell));
      }
    }
    if (!state_.moveLetter.empty()) ApplyMove();
    if (state_.gameType == kRandomVsComputer && state_.randomOMovedFlag == 1) {
      return Phase::kComputerXTurn;
    }
    platform_.EndOfStep();
  }
}

}  // namespace noughts
