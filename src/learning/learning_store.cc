#include "learning/learning_store.h"

#include <vector>

#include "learning/expand_won_game.h"
#include "learning/learn_record.h"

namespace noughts {

namespace {

// Closes the file number when the routine that opened it is left, also when
// a window close stops the game in the middle of the file.
class FileNumberCloser {
 public:
  FileNumberCloser(SequentialFiles& files, int number) : files_(files), number_(number) {}
  ~FileNumberCloser() { files_.Close(number_); }
  FileNumberCloser(const FileNumberCloser&) = delete;
  FileNumberCloser& operator=(const FileNumberCloser&) = delete;

 private:
  SequentialFiles& files_;
  int number_;
};

// Reads the file `name` from its start to its end, a record per step, calling
// onRecord(fieldsRead) after each. A missing file is an empty store. A file
// that fails to open, or whose reading fails on the device, is reported once
// and then counts as ended, so the loop always comes to an end.
template <typename OnRecord>
void ReadEachRecord(Platform& platform, const std::string& name, LearnRecord& record,
                    std::string& finalBoard, OnRecord onRecord) {
  SequentialFiles& files = platform.files();
  if (!files.FileExists(name)) return;
  if (!platform.Check(files.Open(name, FileMode::kInput, kReadFileNumber))) return;
  FileNumberCloser closer(files, kReadFileNumber);
  while (!files.AtEndOfFile(kReadFileNumber)) {
    onRecord(ReadLearnRecord(platform, kReadFileNumber, record, finalBoard));
    platform.EndOfStep();
  }
}

// The position before the row's move in the writer's own mark: the real board
// when the player of that move has the own mark, the exchanged one otherwise;
// a swapped-view row takes the other of the two.
const std::string& WriterBoard(const GameState& state, const ExpansionRow& row, char winner,
                               char ownMark) {
  bool moverHasOwnMark = row.winnersMove == (ownMark == winner);
  bool fromKeyHistory = moverHasOwnMark != row.swappedView;
  int afterMove = row.move - 1;
  return fromKeyHistory ? state.keyHistory[afterMove] : state.swappedKeyHistory[afterMove];
}

void MarkAlreadyLearned(GameState& state) {
  state.alreadyLearnedFlag.assign(1, 'N');
}

bool IsCellLetter(const std::string& cell) {
  return cell.size() == 1 && cell[0] >= 'A' && cell[0] <= 'I';
}

}  // namespace

void CheckGameAlreadyLearned(GameState& state, Platform& platform) {
  state.alreadyLearnedFlag = "";
  state.xStoreRecord = LearnRecord{};
  state.readFinalKey = "";
  // Always the X learning file, whoever won.
  state.checkStoreName = kXStoreFileName;
  ReadEachRecord(platform, state.checkStoreName, state.xStoreRecord, state.readFinalKey,
                 [&](LearnRecordFieldsRead) {
                   if (state.readFinalKey == state.boardKey) MarkAlreadyLearned(state);
                   if (state.readFinalKey == state.swappedBoardKey) MarkAlreadyLearned(state);
                 });
}

void SaveWinToStore(GameState& state, Platform& platform, char winner, char ownMark) {
  if (state.alreadyLearnedFlag == "N") return;
  PlayerFields store = FieldsOf(state, ownMark);
  store.storeName = store.storeFileName;
  SequentialFiles& files = platform.files();
  // A failed open is reported; each record then fails in turn on the number.
  platform.Check(
      files.Open(store.storeName, FileMode::kAppend, kAppendFileNumber, IsTornLearnRecord));
  FileNumberCloser closer(files, kAppendFileNumber);
  state.recordCount = 1;
  for (const ExpansionRow& row : ExpansionRows(static_cast<int>(state.moveCount))) {
    state.recordWeight = row.weight;
    LearnRecord record{WriterBoard(state, row, winner, ownMark), state.moveHistory[row.move],
                       state.recordWeight, state.finalBoardKey, state.recordCount};
    WriteLearnRecord(platform, kAppendFileNumber, record);
    platform.EndOfStep();
  }
}

LearningFilesLock::LearningFilesLock(Platform& platform) : platform_(platform) {
  platform_.LockFile(kXStoreFileName, /*createMissing=*/true);
  platform_.LockFile(kOStoreFileName, /*createMissing=*/false);
}

LearningFilesLock::~LearningFilesLock() {
  platform_.files().UnlockAll();
}

void AddLearnedWeights(GameState& state, Platform& platform, char ownMark) {
  PlayerFields player = FieldsOf(state, ownMark);
  player.storeName = player.storeFileName;
  ReadEachRecord(platform, player.storeName, player.storeRecord, player.storeRecord.finalBoard,
                 [&](LearnRecordFieldsRead fieldsRead) {
                   // A record cut short adds only when its weight was read.
                   if (fieldsRead < kWeightRead || player.storeRecord.board != state.boardKey)
                     return;
                   if (!IsCellLetter(player.storeRecord.cell)) return;
                   int64_t& score = player.cellScores[CellIndex(player.storeRecord.cell[0])];
                   score = WrappingAdd(score, player.storeRecord.weight);
                 });
}

void CountLearned(GameState& state, Platform& platform, char ownMark) {
  PlayerFields player = FieldsOf(state, ownMark);
  player.storeRecord = LearnRecord{};
  state.learnedTotal = 0;
  player.storeName = player.storeFileName;
  ReadEachRecord(platform, player.storeName, player.storeRecord, player.storeRecord.finalBoard,
                 [&](LearnRecordFieldsRead fieldsRead) {
                   if (fieldsRead < kWholeRecordRead) return;
                   state.learnedTotal = WrappingAdd(state.learnedTotal, player.storeRecord.count);
                 });
}

}  // namespace noughts
