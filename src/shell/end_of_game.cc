// The end of a game (result, counters, storing a won game) and of a series
// (counts, statistics, quit or a new series).
#include "learning/learning_store.h"
#include "shell/game.h"

namespace noughts {

namespace {

// Eight groups of " (X) WINS!" for the winner's mark.
std::string WinLine(char winner) {
  std::string group = " (X) WINS!";
  group[2] = winner;
  std::string line;
  for (int i = 0; i < 8; ++i) line += group;
  return line;
}

}  // namespace

Phase Game::EndOfGame() {
  --state_.gamesLeft;
  state_.lastMove = state_.moveLetter;
  // A ninth move completing a line is a win: the full-board flag is not read.
  char winner = state_.xWonFlag == 1 ? kMarkX : state_.oWonFlag == 1 ? kMarkO : 0;
  if (winner != 0) {
    state_.lastResult = winner == kMarkX ? "(X)WIN!" : "(O)WIN!";
    ++(winner == kMarkX ? state_.xWins : state_.oWins);
    screen_.PrintLine({Text(WinLine(winner))});
    SpeedDelay();
    SaveWonGame(winner);
  } else {
    state_.lastResult = "DRAW!";
    ++state_.draws;
    screen_.PrintLine(
        {Text("....ITS A DRAW! ITS A DRAW! ITS A DRAW! ITS A DRAW! ITS A DRAW! ITS A DRAW!....")});
    SpeedDelay();
  }
  ++state_.gamesPlayed;
  return state_.gamesLeft > 0 ? Phase::kStartGame : Phase::kSeriesSummary;
}

void Game::SaveWonGame(char winner) {
  const std::string& save = winner == kMarkX ? state_.saveXLearning : state_.saveOLearning;
  if (save != "Y") return;
  // Another game in the same folder saves before or after, never in between.
  LearningFilesLock oneSaveAtATime(platform_);
  // A close waits until both files have the game, so it is never in one only.
  Platform::CloseDeferral wholeGame(platform_);
  CheckGameAlreadyLearned(state_, platform_);
  SaveWinToStore(state_, platform_, winner, kMarkX);
  SaveWinToStore(state_, platform_, winner, kMarkO);
}

void Game::CountLearnedForSummary() {
  if (state_.useXLearning == "Y") CountLearnedX(state_, platform_);
  if (state_.useOLearning == "Y") CountLearnedO(state_, platform_);
  if (state_.saveXLearning == "Y") CountLearnedX(state_, platform_);
  if (state_.saveOLearning == "Y") CountLearnedO(state_, platform_);
}

Phase Game::SeriesSummary() {
  CountLearnedForSummary();
  screen_.PrintBlankLines(1);
  screen_.PrintLine({Text("               WINS(O) ="), Number(state_.oWins), Text("  WINS(X) ="),
                     Number(state_.xWins), Text("  DRAWS ="), Number(state_.draws)},
                    /*continued=*/true);
  screen_.PrintLine({Text("  GAMES ="), Number(state_.gamesPlayed)});
  screen_.PrintLine({Text("               LAST MOVE = ("), Text(state_.lastMove),
                     Text(")  LAST RESULT = "), Text(state_.lastResult), Text("  LEARN(KV) ="),
                     Number(state_.learnedTotal)});
  screen_.PrintBlankLines(1);
  Ask("               PRESS (ENTER) FOR A NEW GAME OR (Q) TO QUIT! ", state_.againAnswer);
  if (state_.againAnswer == "Q" || state_.againAnswer == "q") {
    platform_.EndProgram();
    return Phase::kEnded;
  }
  platform_.RestartProgram();
  state_ = GameState{};  // every field cleared
  platform_.files().CloseAll();
  return Phase::kStartUp;
}

}  // namespace noughts
