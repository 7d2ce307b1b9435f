// The one record that holds every value of the game. All routines of the game
// read and write these fields directly; a restart clears the record as a whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace noughts {

// Marks as they stand in texts and board keys.
inline constexpr char kMarkX = 'X';
inline constexpr char kMarkO = 'O';
inline constexpr char kShownEmpty = ' ';  // an empty cell on screen and in lineStrings
inline constexpr char kKeyEmpty = '#';    // an empty cell in every board key
inline constexpr int kCellCount = 9;
inline constexpr int kLineCount = 8;

// The eight lines of the board, cells 0..8 for A..I: rows, columns, diagonals.
inline constexpr std::array<std::array<int, 3>, kLineCount> kBoardLines = {{
    {0, 1, 2},
    {3, 4, 5},
    {6, 7, 8},  // A-B-C, D-E-F, G-H-I
    {0, 3, 6},
    {1, 4, 7},
    {2, 5, 8},  // A-D-G, B-E-H, C-F-I
    {0, 4, 8},
    {2, 4, 6},  // A-E-I, C-E-G
}};

inline constexpr const char* kXStoreFileName = "VEMRA3X3DATA1.TXT";
inline constexpr const char* kOStoreFileName = "VEMRA3X3DATA2.TXT";

enum GameType : int16_t {
  kHumanVsComputer = 1,
  kComputerVsComputer = 2,
  kRandomVsComputer = 3,
  kHumanVsHuman = 4,
};

using CellScores = std::array<int64_t, kCellCount>;

// One line of a learning file.
struct LearnRecord {
  std::string board;       // the position before the move, in the file's own view
  std::string cell;        // the cell of that move
  int64_t weight = 0;      // positive for the winner's moves, negative for the loser's
  std::string finalBoard;  // the final board of the won game, real marks
  int64_t count = 0;       // always written as 1
};

struct GameState {
  // --- Options and series values: survive ResetGame, cleared only by a restart.
  std::string useXAi;         // computer X runs its line tactics when "Y"
  std::string useOAi;         // computer O runs its line tactics when "Y"
  std::string useXLearning;   // computer X adds book and learned weights when "Y"
  std::string useOLearning;   // computer O adds book and learned weights when "Y"
  std::string saveXLearning;  // a win of X is stored when "Y"
  std::string saveOLearning;  // a win of O is stored when "Y"
  int16_t gameType = 0;       // 0 until the menu is answered, then 1..4
  int64_t playSpeed = 0;      // counting passes of one pause
  int64_t delayCounter = 0;   // loop counter of the pause
  int64_t gamesLeft = 0;      // games still to play in the series
  int64_t gamesPlayed = 0;    // games finished in the series
  int64_t oWins = 0;          // series results
  int64_t xWins = 0;
  int64_t draws = 0;
  std::string nextFirstMover;    // mark that moves first in the next game
  std::string lastResult;        // "DRAW!", "(X)WIN!", "(O)WIN!" or ""
  std::string lastMove;          // cell of the latest game's last move
  std::string firstMoverAnswer;  // line typed at the first-mover question
  std::string againAnswer;       // line typed at the end of a series

  // --- The move being made: cleared by ResetGame.
  std::string moveLetter;  // cell of the move being made; a human turn's typed line
  std::string moverMark;   // mark of the player moving; "" asks ApplyMove only to redraw
  std::string otherMark;   // the mark opposite to moverMark

  // --- The board in its forms: cleared by ResetGame.
  std::array<char, kCellCount> shownCells{};        // ' ' empty, 'X', 'O'
  std::array<char, kCellCount> keyCells{};          // '#' empty, real marks
  std::array<char, kCellCount> swappedKeyCells{};   // '#' empty, marks exchanged
  std::string boardKey;                             // keyCells joined A..I
  std::string swappedBoardKey;                      // swappedKeyCells joined A..I
  std::string finalBoardKey;                        // copy of boardKey taken at every move
  int64_t moveCount = 0;                            // moves made in the current game
  std::array<std::string, 10> moveHistory;          // [2..9]: cell of that move
  std::array<std::string, 10> keyHistory;           // [1..8]: boardKey after that move
  std::array<std::string, 10> swappedKeyHistory;    // [1..8]: swappedBoardKey after that move
  std::array<std::string, kLineCount> lineStrings;  // each line's three shownCells

  // --- Judgement, tactics and who-just-moved flags (0 or 1): cleared by ResetGame.
  int16_t xWonFlag = 0;
  int16_t oWonFlag = 0;
  int16_t boardFullFlag = 0;
  int16_t xWinFound = 0;
  int16_t xBlockFound = 0;
  int16_t oWinFound = 0;
  int16_t oBlockFound = 0;
  int16_t humanXMovedFlag = 0;
  int16_t humanOMovedFlag = 0;
  int16_t computerXMovedFlag = 0;
  int16_t computerOMovedFlag = 0;
  int16_t randomOMovedFlag = 0;

  // --- Computer players' scores and the random draw: cleared by ResetGame.
  CellScores xCellScores{};     // computer X's score per cell
  CellScores oCellScores{};     // computer O's score per cell
  int64_t xScoreThreshold = 0;  // working threshold of computer X's scored pick
  int64_t oScoreThreshold = 0;  // working threshold of computer O's scored pick
  int16_t randomPick = 0;       // result of the latest draw

  // --- Learning store working fields: cleared by ResetGame.
  std::string xStoreName;          // X learning file name, set before each use
  std::string oStoreName;          // O learning file name, set before each use
  std::string checkStoreName;      // file read by the already-learned check
  LearnRecord xStoreRecord;        // record read last from the X learning file
  LearnRecord oStoreRecord;        // record read last from the O learning file
  std::string readFinalKey;        // finalBoard read last by the already-learned check
  int64_t recordWeight = 0;        // weight of the record being written
  int64_t recordCount = 0;         // count of the records being written
  std::string alreadyLearnedFlag;  // "N" when the game just won is stored already
  int64_t learnedTotal = 0;        // records of the learning file counted last
};

// Prepares the record for a new game; options and series values stay.
void ResetGame(GameState& state);

// Per-mark view of the fields a computer player owns, so that the X and O
// variants of a routine can be one routine over the mark.
struct PlayerFields {
  char ownMark;
  char otherMark;
  CellScores& cellScores;
  int64_t& scoreThreshold;
  int16_t& winFound;
  int16_t& blockFound;
  std::string& storeName;
  LearnRecord& storeRecord;
  const char* storeFileName;
};
PlayerFields FieldsOf(GameState& state, char mark);

// Scores and counts come partly from editable files: their additions wrap as
// two's complement instead of overflowing.
inline int64_t WrappingAdd(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

inline int CellIndex(char letter) {
  return letter - 'A';
}
inline char CellLetterOf(int index) {
  return static_cast<char>('A' + index);
}
inline char OtherMark(char mark) {
  return mark == kMarkX ? kMarkO : kMarkX;
}

}  // namespace noughts
