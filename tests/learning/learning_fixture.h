// A temporary program folder with a scripted platform and a game state, and
// the verbs the learning tests are written in.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "learning/expand_won_game.h"
#include "learning/learn_record.h"
#include "platform/platform.h"
#include "platform/scripted_frontend.h"
#include "state/game_state.h"
#include "support/folder_fixture.h"
#include "support/whole_record.h"

namespace noughts::testing {

inline std::string JoinCells(const std::array<char, kCellCount>& cells) {
  return std::string(cells.begin(), cells.end());
}

// Plays `cells` (for instance "ADBEC") from the empty board, `first` moving
// first, leaving the board forms and histories as the game's moves leave them.
inline void PlayMoves(GameState& state, std::string_view cells, char first) {
  state.shownCells.fill(kShownEmpty);
  state.keyCells.fill(kKeyEmpty);
  state.swappedKeyCells.fill(kKeyEmpty);
  state.moveHistory.fill("#");
  state.keyHistory.fill("");
  state.swappedKeyHistory.fill("");
  state.moveCount = 0;
  char mover = first;
  for (char cell : cells) {
    int index = CellIndex(cell);
    ++state.moveCount;
    state.shownCells[index] = mover;
    state.keyCells[index] = mover;
    state.swappedKeyCells[index] = OtherMark(mover);
    if (state.moveCount >= 2) state.moveHistory[state.moveCount] = std::string(1, cell);
    state.boardKey = JoinCells(state.keyCells);
    state.swappedBoardKey = JoinCells(state.swappedKeyCells);
    state.finalBoardKey = state.boardKey;
    if (state.moveCount <= 8) {
      state.keyHistory[state.moveCount] = state.boardKey;
      state.swappedKeyHistory[state.moveCount] = state.swappedBoardKey;
    }
    state.moveLetter = std::string(1, cell);
    mover = OtherMark(mover);
  }
}

// The error boxes the frontend has shown, each as "number: message".
inline std::vector<std::string> BoxesOf(const ScriptedFrontend& frontend) {
  std::vector<std::string> boxes;
  for (const auto& box : frontend.errorBoxes()) {
    std::string number = box.title.substr(box.title.find('#') + 1);
    boxes.push_back(number + ": " + box.message);
  }
  return boxes;
}

class LearningFixture : public FolderFixture {
 protected:
  // The error boxes shown so far, each as "number: message".
  std::vector<std::string> ErrorBoxes() const { return BoxesOf(frontend_); }

  void Play(std::string_view cells, char first) { PlayMoves(state_, cells, first); }

  ScriptedFrontend frontend_;
  Platform platform_{frontend_, folder_.path()};
  GameState state_;
};

inline const std::string kXStore = kXStoreFileName;
inline const std::string kOStore = kOStoreFileName;

// The six records of each learning file for X taking A, O D, X B, O E, X C.
inline const std::string kWorkedExampleXStore =
    "\"XX#OO####\",\"C\",6,\"XXXOO####\",1\r\n"
    "\"OO#XX####\",\"C\",5,\"XXXOO####\",1\r\n"
    "\"OO#X#####\",\"E\",-4,\"XXXOO####\",1\r\n"
    "\"X##O#####\",\"B\",3,\"XXXOO####\",1\r\n"
    "\"O##X#####\",\"B\",2,\"XXXOO####\",1\r\n"
    "\"O########\",\"D\",-1,\"XXXOO####\",1\r\n";
inline const std::string kWorkedExampleOStore =
    "\"OO#XX####\",\"C\",6,\"XXXOO####\",1\r\n"
    "\"XX#OO####\",\"C\",5,\"XXXOO####\",1\r\n"
    "\"XX#O#####\",\"E\",-4,\"XXXOO####\",1\r\n"
    "\"O##X#####\",\"B\",3,\"XXXOO####\",1\r\n"
    "\"X##O#####\",\"B\",2,\"XXXOO####\",1\r\n"
    "\"X########\",\"D\",-1,\"XXXOO####\",1\r\n";

// The box of a read that ran out of file.
inline const std::string kPastEndBox = "62: Input past end of file";

// The lines of a learning file without their CR LF; a last line without one
// is a line too.
inline std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", start)) {
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

// The final board of a record line.
inline std::string FinalBoardOf(const std::string& line) {
  return line.substr(line.size() - 12, 9);
}

// The number of records per final board.
inline std::map<std::string, int> BlocksOf(const std::string& bytes) {
  std::map<std::string, int> blocks;
  for (const std::string& line : Lines(bytes)) ++blocks[FinalBoardOf(line)];
  return blocks;
}

// The records a learning file of `ownMark` gets for the won game `cells`
// (in play order) whose final board is `finalBoard`.
inline std::string ExpandedFile(std::string_view cells, char ownMark,
                                const std::string& finalBoard) {
  std::string bytes;
  for (const WeightedRow& row : ExpandWonGame(cells, ownMark)) {
    bytes += FormatLearnRecord({row.board, std::string(1, row.cell), row.weight, finalBoard, 1});
    bytes += "\r\n";
  }
  return bytes;
}

// `text` with every X an O and every O an X.
inline std::string Exchanged(std::string text) {
  for (char& c : text) c = c == 'X' ? 'O' : c == 'O' ? 'X' : c;
  return text;
}

}  // namespace noughts::testing
