#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "learning/expand_won_game.h"
#include "learning/learn_record.h"
#include "learning/learning_fixture.h"
#include "learning/learning_store.h"
#include "support/file_faults.h"

namespace noughts::testing {
namespace {

char WinnerOf(std::string_view cells, char first) {
  return cells.size() % 2 == 1 ? first : OtherMark(first);
}

// The check and the two writers as the end of a game runs them: one unit
// that a window close does not split.
void SaveWonGame(GameState& state, Platform& platform, char winner) {
  Platform::CloseDeferral oneUnit(platform);
  CheckGameAlreadyLearned(state, platform);
  SaveWinToStore(state, platform, winner, kMarkX);
  SaveWinToStore(state, platform, winner, kMarkO);
}

class SaveWonGameTest : public LearningFixture {
 protected:
  // The game, won by the mark that made its last move, saved the way the end
  // of a game saves it.
  void PlayAndSave(std::string_view cells, char first) {
    Play(cells, first);
    SaveWonGame(state_, platform_, WinnerOf(cells, first));
  }
  void SaveEachStep(char winner) {
    CheckGameAlreadyLearned(state_, platform_);
    SaveWinToStore(state_, platform_, winner, kMarkX);
    SaveWinToStore(state_, platform_, winner, kMarkO);
  }
};

TEST_F(SaveWonGameTest, WorkedExampleLeavesTheSixRecordsOfEachFile) {
  Play("ADBEC", kMarkX);
  SaveEachStep(kMarkX);
  EXPECT_EQ(ReadBack(kXStore), kWorkedExampleXStore);
  EXPECT_EQ(ReadBack(kOStore), kWorkedExampleOStore);
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
  EXPECT_EQ(state_.xStoreName, "VEMRA3X3DATA1.TXT");
  EXPECT_EQ(state_.oStoreName, "VEMRA3X3DATA2.TXT");
  EXPECT_EQ(state_.recordCount, 1);
  EXPECT_EQ(state_.recordWeight, -1);
  for (const std::string& line : Lines(ReadBack(kXStore) + ReadBack(kOStore))) {
    EXPECT_GE(line.size() + 2, 33u);
    EXPECT_LE(line.size() + 2, 35u);
  }
}

// The rows of each game length: move p, weight, and whether column A (the
// files whose own mark is the winner's) takes the board after move p - 1
// from the real key history; column B takes the other one.
struct TableRow {
  int move;
  int weight;
  bool columnAFromKeys;
};
constexpr bool K = true;
constexpr bool S = false;
const std::map<int, std::vector<TableRow>> kWriterTable = {
    {5, {{5, 6, K}, {5, 5, S}, {4, -4, S}, {3, 3, K}, {3, 2, S}, {2, -1, S}}},
    {6, {{6, 8, K}, {5, -6, S}, {4, 5, K}, {3, -3, S}, {2, 2, K}}},
    {7,
     {{7, 9, K},
      {7, 8, S},
      {6, -7, S},
      {5, 6, K},
      {5, 5, S},
      {4, -4, S},
      {3, 3, K},
      {3, 2, S},
      {2, -1, S}}},
    {8, {{8, 11, K}, {7, -9, S}, {6, 8, K}, {5, -6, S}, {4, 5, K}, {3, -3, S}, {2, 2, K}}},
    {9,
     {{9, 12, K},
      {9, 11, S},
      {8, -10, S},
      {7, 9, K},
      {7, 8, S},
      {6, -7, S},
      {5, 6, K},
      {5, 5, S},
      {4, -4, S},
      {3, 3, K},
      {3, 2, S},
      {2, -1, S}}},
};

std::string ExpectedFile(const GameState& state, char winner, char ownMark) {
  std::string bytes;
  for (const TableRow& row : kWriterTable.at(static_cast<int>(state.moveCount))) {
    bool fromKeys = row.columnAFromKeys == (ownMark == winner);
    const std::string& board =
        fromKeys ? state.keyHistory[row.move - 1] : state.swappedKeyHistory[row.move - 1];
    LearnRecord record{board, state.moveHistory[row.move], row.weight, state.finalBoardKey, 1};
    bytes += FormatLearnRecord(record) + "\r\n";
  }
  return bytes;
}

// Won games of 5 to 9 moves, each line completed by the last move only.
const std::vector<std::string> kGamesByLength = {"ADBEC", "ADBEIF", "AEIBHCG", "AEBCGDIF",
                                                 "AEIBHGCDF"};

TEST_F(SaveWonGameTest, WritersFollowTheTableForEveryLengthAndFirstMover) {
  for (const std::string& cells : kGamesByLength) {
    for (char first : {kMarkX, kMarkO}) {
      SCOPED_TRACE(cells + " first " + first);
      std::filesystem::remove(PathOf(kXStore));
      std::filesystem::remove(PathOf(kOStore));
      char winner = WinnerOf(cells, first);
      Play(cells, first);
      SaveEachStep(winner);
      EXPECT_EQ(ReadBack(kXStore), ExpectedFile(state_, winner, kMarkX));
      EXPECT_EQ(ReadBack(kOStore), ExpectedFile(state_, winner, kMarkO));
    }
  }
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

// What follows from the rows without the table: a board with the file's own
// mark to move, its cell empty, the same rows whoever moved first, and the
// two files alike but for X and O exchanged.
std::string WithoutFinalBoard(const std::string& bytes) {
  std::string out;
  for (const std::string& line : Lines(bytes)) out += line.substr(0, line.size() - 14) + "\n";
  return out;
}

TEST_F(SaveWonGameTest, RowsDependOnlyOnTheCellsAndTheOwnMark) {
  const std::map<size_t, size_t> blockSizes = {{5, 6}, {6, 5}, {7, 9}, {8, 7}, {9, 12}};
  for (const std::string& cells : kGamesByLength) {
    SCOPED_TRACE(cells);
    std::map<char, std::string> xStoreBy;
    for (char first : {kMarkX, kMarkO}) {
      std::filesystem::remove(PathOf(kXStore));
      std::filesystem::remove(PathOf(kOStore));
      PlayAndSave(cells, first);
      std::string xStore = ReadBack(kXStore);
      std::string oStore = ReadBack(kOStore);
      EXPECT_EQ(Lines(xStore).size(), blockSizes.at(cells.size()));
      EXPECT_EQ(Exchanged(WithoutFinalBoard(xStore)), WithoutFinalBoard(oStore));
      for (const std::string& line : Lines(xStore)) {
        std::string board = line.substr(1, 9);
        auto xs = std::count(board.begin(), board.end(), 'X');
        auto os = std::count(board.begin(), board.end(), 'O');
        EXPECT_TRUE(os == xs || os == xs + 1) << line;
        EXPECT_EQ(board[CellIndex(line[13])], '#') << line;
        EXPECT_EQ(FinalBoardOf(line), state_.finalBoardKey);
      }
      xStoreBy[first] = WithoutFinalBoard(xStore);
    }
    EXPECT_EQ(xStoreBy[kMarkX], xStoreBy[kMarkO]);
  }
}

TEST_F(SaveWonGameTest, TheSameGamePlayedAgainWritesNothing) {
  PlayAndSave("ADBEC", kMarkX);
  PlayAndSave("ADBEC", kMarkX);
  EXPECT_EQ(state_.alreadyLearnedFlag, "N");
  EXPECT_EQ(ReadBack(kXStore), kWorkedExampleXStore);
  EXPECT_EQ(ReadBack(kOStore), kWorkedExampleOStore);
}

TEST_F(SaveWonGameTest, OMovingFirstWithTheSameCellsWritesNothing) {
  PlayAndSave("ADBEC", kMarkX);
  PlayAndSave("ADBEC", kMarkO);
  EXPECT_EQ(state_.boardKey, "OOOXX####");
  EXPECT_EQ(state_.alreadyLearnedFlag, "N");
  EXPECT_EQ(ReadBack(kXStore), kWorkedExampleXStore);
  EXPECT_EQ(ReadBack(kOStore), kWorkedExampleOStore);
}

TEST_F(SaveWonGameTest, OnlyTheFinalPositionDecides) {
  PlayAndSave("ADBEC", kMarkX);
  PlayAndSave("BEADC", kMarkX);  // other order, same final position
  EXPECT_EQ(ReadBack(kXStore), kWorkedExampleXStore);
  PlayAndSave("ADBFC", kMarkX);  // another final position
  EXPECT_EQ(state_.alreadyLearnedFlag, "");
  EXPECT_EQ(BlocksOf(ReadBack(kXStore)),
            (std::map<std::string, int>{{"XXXOO####", 6}, {"XXXO#O###", 6}}));
  EXPECT_EQ(BlocksOf(ReadBack(kOStore)), BlocksOf(ReadBack(kXStore)));
}

TEST_F(SaveWonGameTest, OnlyTheXLearningFileIsConsulted) {
  PlayAndSave("ADBEC", kMarkX);
  std::filesystem::remove(PathOf(kXStore));
  PlayAndSave("ADBEC", kMarkX);
  EXPECT_EQ(ReadBack(kXStore), kWorkedExampleXStore);
  EXPECT_EQ(ReadBack(kOStore), kWorkedExampleOStore + kWorkedExampleOStore);
}

TEST_F(SaveWonGameTest, CheckReadsEveryRecordEvenAfterAMatch) {
  WriteFile(kXStore, kWorkedExampleXStore + "\"OO#XX####\",\"C\"");
  Play("ADBEC", kMarkX);
  CheckGameAlreadyLearned(state_, platform_);
  EXPECT_EQ(state_.alreadyLearnedFlag, "N");
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{"62: Input past end of file"});
  EXPECT_EQ(state_.checkStoreName, "VEMRA3X3DATA1.TXT");
}

TEST_F(SaveWonGameTest, CheckLeavesLearnedTotalAlone) {
  state_.learnedTotal = 42;
  Play("ADBEC", kMarkX);
  CheckGameAlreadyLearned(state_, platform_);  // file missing
  EXPECT_EQ(state_.learnedTotal, 42);
  WriteFile(kXStore, kWorkedExampleXStore);
  CheckGameAlreadyLearned(state_, platform_);  // found
  EXPECT_EQ(state_.learnedTotal, 42);
}

TEST_F(SaveWonGameTest, CheckStartsFromAnEmptyFlagAndAMissingFileIsNoError) {
  state_.alreadyLearnedFlag = "N";
  Play("ADBEC", kMarkX);
  CheckGameAlreadyLearned(state_, platform_);
  EXPECT_EQ(state_.alreadyLearnedFlag, "");
  EXPECT_FALSE(Exists(kXStore));
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

TEST_F(SaveWonGameTest, WritersOpenNothingForAGameAlreadyLearned) {
  Play("ADBEC", kMarkX);
  state_.alreadyLearnedFlag = "N";
  SaveWinToStore(state_, platform_, kMarkX, kMarkX);
  SaveWinToStore(state_, platform_, kMarkX, kMarkO);
  EXPECT_FALSE(Exists(kXStore));
  EXPECT_FALSE(Exists(kOStore));
  EXPECT_EQ(state_.xStoreName, "");
}

std::vector<std::string> OpenFailureBoxes(const std::string& openError, int records) {
  std::vector<std::string> boxes{openError};
  boxes.insert(boxes.end(), records, "52: Bad file name or number");
  return boxes;
}

TEST_F(SaveWonGameTest, AFolderWithTheXFileNameTakesNothingAndTheOFileStillDoes) {
  MakeFolder(kXStore);
  PlayAndSave("ADBEC", kMarkX);
  EXPECT_EQ(ErrorBoxes(), OpenFailureBoxes("75: Path/File access error", 6));
  EXPECT_TRUE(std::filesystem::is_directory(PathOf(kXStore)));
  EXPECT_EQ(ReadBack(kOStore), kWorkedExampleOStore);
}

TEST_F(SaveWonGameTest, AReadOnlyFileTakesNothingAndTheOtherFileStillDoes) {
  WriteFile(kXStore, "");
  WriteFile(kOStore, "");
  {
    ScopedLockedFile locked(PathOf(kOStore), 0444);
    PlayAndSave("ADBEC", kMarkX);
  }
  EXPECT_EQ(ErrorBoxes(), OpenFailureBoxes("70: Permission denied", 6));
  EXPECT_EQ(ReadBack(kXStore), kWorkedExampleXStore);
  EXPECT_EQ(ReadBack(kOStore), "");
}

TEST_F(SaveWonGameTest, NoInTheErrorBoxEndsTheProgramAndLeavesNoFileOpen) {
  MakeFolder(kXStore);
  frontend_.AnswerErrors({ErrorChoice::kNo});
  Play("ADBEC", kMarkX);
  EXPECT_THROW(SaveWonGame(state_, platform_, kMarkX), ProgramStop);
  EXPECT_EQ(ErrorBoxes().size(), 1u);
  EXPECT_FALSE(Exists(kOStore));
  EXPECT_FALSE(platform_.files().Open(kOStore, FileMode::kAppend, kAppendFileNumber));
}

// Without the unit around it, a writer stops between two records: each
// record is one step, and what is on disk is whole.
TEST_F(SaveWonGameTest, AWriterAloneStopsBetweenRecordsOnAClose) {
  Play("ADBEC", kMarkX);
  platform_.CloseAfterSteps(2);  // requested at the end of the second record
  EXPECT_THROW(SaveXWinToStoreX(state_, platform_), ProgramStop);
  std::vector<std::string> all = Lines(kWorkedExampleXStore);
  EXPECT_EQ(Lines(ReadBack(kXStore)), std::vector<std::string>(all.begin(), all.begin() + 3));
  EXPECT_FALSE(platform_.files().Open(kXStore, FileMode::kAppend, kAppendFileNumber));
}

// A close at any step of a save is honoured once the O file has the game too.
TEST_F(SaveWonGameTest, ACloseDuringASaveWaitsForTheSecondWriter) {
  const std::string stored = kWorkedExampleXStore;  // another game, read by the check
  const int steps = 6 + 6 + 6;
  for (int closeAfter = 1; closeAfter <= steps; ++closeAfter) {
    SCOPED_TRACE(closeAfter);
    WriteFile(kXStore, stored);
    WriteFile(kOStore, "");
    Platform platform(frontend_, folder_.path());
    Play("ADBFC", kMarkX);
    platform.CloseAfterSteps(closeAfter);
    EXPECT_NO_THROW(SaveWonGame(state_, platform, kMarkX));
    EXPECT_EQ(Lines(ReadBack(kXStore)).size(), 12u);
    EXPECT_EQ(Lines(ReadBack(kOStore)).size(), 6u);
    EXPECT_TRUE(platform.CloseRequested());
    EXPECT_THROW(platform.EndOfStep(), ProgramStop);
  }
}

// Every won game from the empty board with X moving first, one per final
// position up to X and O exchanged, as its cells in play order.
class WonGames {
 public:
  WonGames() {
    std::string board(kCellCount, kKeyEmpty);
    std::string cells;
    Extend(board, cells, kMarkX);
  }
  const std::vector<std::string>& games() const { return games_; }

 private:
  static bool HasLine(const std::string& board, char mark) {
    return std::any_of(kBoardLines.begin(), kBoardLines.end(), [&](const auto& line) {
      return board[line[0]] == mark && board[line[1]] == mark && board[line[2]] == mark;
    });
  }
  void Extend(std::string& board, std::string& cells, char mover) {
    for (int cell = 0; cell < kCellCount; ++cell) {
      if (board[cell] != kKeyEmpty) continue;
      board[cell] = mover;
      cells.push_back(CellLetterOf(cell));
      if (HasLine(board, mover)) {
        if (seen_.insert(board).second && seen_.insert(Exchanged(board)).second) {
          games_.push_back(cells);
        }
      } else if (cells.size() < kCellCount) {
        Extend(board, cells, OtherMark(mover));
      }
      cells.pop_back();
      board[cell] = kKeyEmpty;
    }
  }
  std::set<std::string> seen_;
  std::vector<std::string> games_;
};

const std::vector<std::string>& AllWonGames() {
  static const WonGames games;
  return games.games();
}

// Closes the window after every possible step of a series of saves: each
// game is then in both files or in neither, and whole.
TEST_F(SaveWonGameTest, ACloseDuringASeriesOfSavesLeavesEveryGameInBothFilesOrNeither) {
  const std::vector<std::string> games(AllWonGames().begin(), AllWonGames().begin() + 6);
  bool stopped = true;
  for (int closeAfter = 1; stopped; ++closeAfter) {
    SCOPED_TRACE(closeAfter);
    stopped = false;
    std::filesystem::remove(PathOf(kXStore));
    std::filesystem::remove(PathOf(kOStore));
    Platform platform(frontend_, folder_.path());
    platform.CloseAfterSteps(closeAfter);
    try {
      for (const std::string& cells : games) {
        Play(cells, kMarkX);
        SaveWonGame(state_, platform, WinnerOf(cells, kMarkX));
        platform.EndOfStep();
      }
    } catch (const ProgramStop&) {
      stopped = true;
    }
    std::map<std::string, int> xBlocks = BlocksOf(ReadBack(kXStore));
    EXPECT_EQ(xBlocks, BlocksOf(ReadBack(kOStore)));
    for (const auto& [finalBoard, records] : xBlocks) {
      EXPECT_TRUE(records == 6 || records == 5 || records == 9 || records == 7 || records == 12);
    }
  }
}

// The writers read the game from the board's histories, the rule from its
// cells: for every won game they agree, whoever moved first.
TEST_F(SaveWonGameTest, WritersAgreeWithTheExpansionOfEveryWonGame) {
  for (const std::string& cells : AllWonGames()) {
    for (char first : {kMarkX, kMarkO}) {
      SCOPED_TRACE(cells + " first " + first);
      std::filesystem::remove(PathOf(kXStore));
      std::filesystem::remove(PathOf(kOStore));
      PlayAndSave(cells, first);
      ASSERT_EQ(ReadBack(kXStore), ExpandedFile(cells, kMarkX, state_.finalBoardKey));
      ASSERT_EQ(ReadBack(kOStore), ExpandedFile(cells, kMarkO, state_.finalBoardKey));
    }
  }
}

}  // namespace
}  // namespace noughts::testing
