/*
 * Builds the contents of learning files from won games found by playing out the game tree. The
 * games are enumerated once per process and kept. For each one the final board is rebuilt from its
 * moves, ExpandWonGame turns the moves into weighted rows, and each row is formatted as a record,
 * starting over from the first game while more records are wanted.
 */
#include "learning_files.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>

#include "learning/expand_won_game.h"
#include "learning/learn_record.h"
#include "state/game_state.h"

namespace noughts::bench {

namespace {

bool HasLine(const std::string& board, char mark) {
  return std::any_of(kBoardLines.begin(), kBoardLines.end(), [&](const std::array<int, 3>& line) {
    return board[line[0]] == mark && board[line[1]] == mark && board[line[2]] == mark;
  });
}

// Each mark is exchanged once in a single pass, since replacing X by O and then O by X would leave
// only X: "XX#O" becomes "OO#X".
std::string Exchanged(std::string board) {
  for (char& c : board) c = c == 'X' ? 'O' : c == 'O' ? 'X' : c;
  return board;
}

// Depth first over every game, X moving first; keeps the first game that
// ends in each final position not yet seen in either form.
void CollectWonGames(std::string& board, std::string& cells, std::set<std::string>& seen,
                     std::vector<std::string>& games) {
  char mover = cells.size() % 2 == 0 ? 'X' : 'O';
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (board[cell] != '#') continue;
    board[cell] = mover;
    cells.push_back(static_cast<char>('A' + cell));
    // Only the mover can have completed a line, because a won game is not played on; a full board
    // without a line is dropped.
    if (HasLine(board, mover)) {
      if (seen.count(board) == 0 && seen.count(Exchanged(board)) == 0) {
        seen.insert(board);
        games.push_back(cells);
      }
    } else if (cells.size() < kCellCount) {
      CollectWonGames(board, cells, seen, games);
    }
    // Undoes the move, so that the next cell is tried from the same position.
    cells.pop_back();
    board[cell] = '#';
  }
}

// Replays the moves by turn: "ADBEC" gives "XXXOO####".
std::string FinalBoard(const std::string& cells) {
  std::string board(kCellCount, '#');
  for (size_t move = 0; move < cells.size(); ++move) {
    board[cells[move] - 'A'] = move % 2 == 0 ? 'X' : 'O';
  }
  return board;
}

}  // namespace

const std::vector<std::string>& DistinctWonGames() {
  static const std::vector<std::string> games = [] {
    std::vector<std::string> found;
    std::set<std::string> seen;
    std::string board(kCellCount, '#');
    std::string cells;
    CollectWonGames(board, cells, seen, found);
    return found;
  }();
  return games;
}

std::string LearningFileBytes(char ownMark, int64_t records) {
  std::string bytes;
  int64_t written = 0;
  for (size_t game = 0;; ++game) {
    if (game == DistinctWonGames().size()) {
      if (records == 0) return bytes;
      game = 0;
    }
    const std::string& cells = DistinctWonGames()[game];
    std::string finalBoard = FinalBoard(cells);
    for (const WeightedRow& row : ExpandWonGame(cells, ownMark)) {
      // Checked before each row, so the last game may be cut off partway to give exactly `records`
      // lines.
      if (records != 0 && written == records) return bytes;
      LearnRecord record{row.board, std::string(1, row.cell), row.weight, finalBoard, 1};
      bytes += FormatLearnRecord(record) + "\r\n";
      ++written;
    }
  }
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int64_t CountRecords(const std::string& bytes) {
  int64_t lines = 0;
  // The search resumes behind the pair just found; text after the last CR LF is not counted.
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) {
    ++lines;
  }
  return lines;
}

}  // namespace noughts::bench
