// Any bytes as the content of both learning files, read by every reader of
// the store: the learned weights of X and O, the two counts and the check for
// a game already stored. Each error box is answered Yes, as a user who goes
// on would. Each input is read as it is, and one in four also behind a
// record long enough to put the end of the first read buffer inside it.
//
// For every reader:
// 1. it comes to an end, and reads no more records than the file has bytes
//    (a record that is read takes at least one byte);
// 2. it reports only the errors of reading a regular file: 6 "Overflow" and
//    62 "Input past end of file", the latter at most once and last, since
//    the file has then ended (57 needs a failing device), each box with its
//    number's message;
// 3. it leaves no file open;
// 4. its scores, count, flag and errors are those of an independent reading
//    of the file (learning_file_model.h), for the X and the O instance alike.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz_check.h"
#include "learning/learning_store.h"
#include "learning_file_model.h"
#include "support/temp_folder.h"

namespace noughts {
namespace {

// One folder per process, in memory when /dev/shm is there, removed at exit.
const std::filesystem::path& Folder() {
  static const testing::TempFolder folder = [] {
    std::error_code error;
    bool inMemory = std::filesystem::is_directory("/dev/shm", error);
    return inMemory ? testing::TempFolder("noughts-fuzz", "/dev/shm")
                    : testing::TempFolder("noughts-fuzz");
  }();
  return folder.path();
}

// A failure ends the process at once, without the folder's destructor.
void Expect(bool holds, const char* what) {
  if (holds) return;
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
  fuzz::Fail("learning_file_fuzz", what);
}

void WriteFile(const std::string& name, std::string_view bytes) {
  std::string path = (Folder() / name).string();
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Expect(fd >= 0, "cannot write a learning file");
  for (size_t done = 0; done < bytes.size();) {
    ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    Expect(written > 0, "cannot write a learning file");
    done += static_cast<size_t>(written);
  }
  ::close(fd);
}

// Answers every error box Yes and keeps its number.
class RecordingFrontend : public Frontend {
 public:
  void WaitForKeys(Platform&) override { Expect(false, "a reader asked for a key"); }
  ErrorChoice AskUnhandledError(const std::string& title, const std::string& message) override {
    const std::string prefix = "Unhandled Error #";
    Expect(title.rfind(prefix, 0) == 0, "an error box without its title");
    int number = std::stoi(title.substr(prefix.size()));
    Expect(title == prefix + std::to_string(number), "an error box with a bad number");
    Expect(message == MakeFileError(number).message, "an error box with another message");
    errors_.push_back(number);
    return ErrorChoice::kYes;
  }
  void ShowCriticalError(const std::string&, const std::string&) override {
    Expect(false, "a critical error");
  }
  void Sleep(double, Platform&) override {}

  const std::vector<int>& errors() const { return errors_; }

 private:
  std::vector<int> errors_;
};

void CheckErrors(const std::vector<int>& errors) {
  for (size_t i = 0; i < errors.size(); ++i) {
    bool last = i + 1 == errors.size();
    Expect(errors[i] == kErrOverflow || errors[i] == kErrInputPastEnd,
           "an error that reading a regular file cannot give");
    Expect(errors[i] != kErrInputPastEnd || last, "reading went on past the end of the file");
  }
}

void CheckNoFileOpen(Platform& platform, const char* name) {
  SequentialFiles& files = platform.files();
  Expect(!files.Open(name, FileMode::kInput, kReadFileNumber), "a reader left its file open");
  files.Close(kReadFileNumber);
}

using Reader = std::function<void(GameState&, Platform&)>;

// Runs one reader on a fresh game over the file of `size` bytes; returns the
// numbers of the errors it reported.
std::vector<int> Run(const Reader& reader, GameState& state, size_t size, const char* name) {
  RecordingFrontend frontend;
  Platform platform(frontend, Folder());
  // The (size + 1)-th record asks for a close, and one more stops the reader.
  platform.CloseAfterSteps(size + 1);
  try {
    reader(state, platform);
  } catch (const ProgramStop&) {
    Expect(false, "a reader did not come to an end");
  }
  Expect(!platform.CloseRequested(), "more records read than the file has bytes");
  CheckErrors(frontend.errors());
  CheckNoFileOpen(platform, name);
  return frontend.errors();
}

GameState FreshGame(const std::string& boardKey) {
  GameState state;
  ResetGame(state);
  state.boardKey = boardKey;
  state.swappedBoardKey = "OO#XX####";
  return state;
}

// The O instances of the readers are the X ones over the other file; a long
// file is read by the X instances only, to keep the runs quick.
enum class Marks { kXOnly, kBoth };

struct FileCase {
  const fuzz::ModelReading& model;
  size_t size;
  const std::string& board;
  Marks marks;
};

void CheckLearnedWeights(const FileCase& file) {
  const fuzz::ModelReading& model = file.model;
  GameState x = FreshGame(file.board);
  GameState o = FreshGame(file.board);
  CellScores expected = fuzz::ModelScores(model, file.board);
  Expect(Run(AddLearnedWeightsX, x, file.size, kXStoreFileName) == model.errors, "X: other errors");
  Expect(x.xCellScores == expected, "X added other weights");
  if (file.marks == Marks::kXOnly) return;
  Expect(Run(AddLearnedWeightsO, o, file.size, kOStoreFileName) == model.errors, "O: other errors");
  Expect(o.oCellScores == expected, "O added other weights");
}

void CheckCounts(const FileCase& file) {
  const fuzz::ModelReading& model = file.model;
  GameState x = FreshGame(file.board);
  GameState o = FreshGame(file.board);
  Expect(Run(CountLearnedX, x, file.size, kXStoreFileName) == model.errors, "X: other errors");
  Expect(x.learnedTotal == fuzz::ModelCount(model), "X counted otherwise");
  if (file.marks == Marks::kXOnly) return;
  Expect(Run(CountLearnedO, o, file.size, kOStoreFileName) == model.errors, "O: other errors");
  Expect(o.learnedTotal == fuzz::ModelCount(model), "O counted otherwise");
}

void CheckAlreadyLearned(const FileCase& file) {
  GameState state = FreshGame(file.board);
  Expect(Run(CheckGameAlreadyLearned, state, file.size, kXStoreFileName) == file.model.errors,
         "the check: other errors");
  std::string expected = fuzz::ModelAlreadyLearned(file.model, state) ? "N" : "";
  Expect(state.alreadyLearnedFlag == expected, "the check found otherwise");
}

// The readers over learning files holding `bytes`, on the board `board`.
void CheckFile(std::string_view bytes, const std::string& board, Marks marks) {
  WriteFile(kXStoreFileName, bytes);
  if (marks == Marks::kBoth) WriteFile(kOStoreFileName, bytes);
  fuzz::ModelReading model = fuzz::ReadModel(bytes);
  FileCase file{model, bytes.size(), board, marks};
  CheckLearnedWeights(file);
  CheckCounts(file);
  CheckAlreadyLearned(file);
}

// The board of the input's first record, so that records match it.
std::string FirstBoard(std::string_view input) {
  fuzz::FieldStream stream(input);
  std::string board = "XX#OO####";
  if (!stream.AtEnd()) stream.Text(board);
  return board;
}

uint64_t HashOf(std::string_view input) {
  uint64_t hash = 14695981039346656037u;  // FNV-1a
  for (char c : input) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return hash;
}

// The input behind one record whose board is long, so that the first read of
// the file ends `cut` bytes into the input: a field the input has there runs
// across a refill of the read buffer. The record adds nothing and counts 0,
// and the input's records follow it as they stand.
std::string BehindALongRecord(std::string_view input, uint64_t cut) {
  constexpr std::string_view kRest = "\",\"A\",0,\"\",0\r\n";
  size_t room = SequentialFiles::kReadBufferSize - kRest.size() - 1;
  size_t filler = room - std::min(static_cast<size_t>(cut % (input.size() + 1)), room);
  std::string bytes = "\"" + std::string(filler, 'P');
  bytes += kRest;
  bytes += input;
  return bytes;
}

}  // namespace
}  // namespace noughts

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace noughts;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string board = FirstBoard(input);
  CheckFile(input, board, Marks::kBoth);
  // A 64 KiB file takes several times as long as the input alone: one input
  // in four, chosen and cut anywhere by its hash, is read that way too.
  uint64_t hash = HashOf(input);
  if (hash % 4 == 0) CheckFile(BehindALongRecord(input, hash / 4), board, Marks::kXOnly);
  return 0;
}
