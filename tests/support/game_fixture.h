// A whole game driven through the scripted platform: keys from a script, a
// fixed clock, a temporary folder for the learning files, the screen read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/scripted_frontend.h"
#include "shell/board.h"
#include "shell/game.h"
#include "support/folder_fixture.h"

namespace noughts::testing {

class GameFixture : public FolderFixture {
 protected:
  // Queues a typed line (its characters, then Enter).
  void Type(const std::string& line) { frontend_.Type(line); }
  // Runs the program until the script of keys is used up (the window then
  // closes) or the user quits.
  void Run() {
    try {
      game_.MainProgram();
      ended_ = true;
    } catch (const ProgramStop&) {
    }
  }
  // Title, game count, play speed: the usual way into the engine room.
  void TypeSeriesStart(int games, int speed = 1) {
    Type("");
    Type(std::to_string(games));
    Type(std::to_string(speed));
  }
  // A human-vs-human series, X moving first in its first game; `saveAnswer`
  // answers whether to save the learning ("" is yes).
  void StartHumanSeries(int games, const std::string& saveAnswer = "N") {
    TypeSeriesStart(games);
    Type("4");
    Type(saveAnswer);
    Type("X");
  }
  // Types each cell of `cells` (for instance "ADBEC") as a move.
  void TypeMoves(std::string_view cells) {
    for (char cell : cells) Type(std::string(1, cell));
  }
  // A fresh game of `gameType` at its empty board, without the questions
  // before it, saving off and one pass per pause.
  void NewGame(int16_t gameType, const char* useAi = "Y", const char* useLearning = "Y") {
    ResetGame(state());
    state().gameType = gameType;
    state().playSpeed = 1;
    state().useXAi = state().useOAi = useAi;
    state().useXLearning = state().useOLearning = useLearning;
    state().saveXLearning = state().saveOLearning = "N";
  }

  // Puts `mark` on `cell` as a move of the current game, without a turn.
  void Place(char mark, char cell) {
    state().moverMark = std::string(1, mark);
    state().moveLetter = std::string(1, cell);
    ApplyMove(state(), platform_.screen());
  }

  std::string Row(int row) { return platform_.screen().Row(row); }
  // The row without its trailing blanks.
  std::string TrimmedRow(int row) {
    std::string text = Row(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  std::string Screen() {
    std::ostringstream out;
    for (int row = 1; row <= kScreenRows; ++row) out << TrimmedRow(row) << "\n";
    return out.str();
  }
  std::string LearningFile(int number) {
    return ReadBack(number == 1 ? kXStoreFileName : kOStoreFileName);
  }
  GameState& state() { return game_.state(); }
  bool ended() const { return ended_; }

  ScriptedFrontend frontend_;
  Platform platform_{frontend_, folder_.path()};
  Game game_{platform_};
  bool ended_ = false;
};

}  // namespace noughts::testing
