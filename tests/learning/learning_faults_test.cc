// Faults around the learning files: the game killed while it saves, a disk
// that fills in the middle of a record, files that cannot be written, and
// files holding what the game never writes. After Yes in an error box the
// game always goes on, and the files hold only whole records.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "learning/expand_won_game.h"
#include "learning/learning_fixture.h"
#include "learning/learning_store.h"
#include "shell/game.h"
#include "support/child_process.h"
#include "support/file_faults.h"
#include "support/game_fixture.h"
#include "support/hooked_frontend.h"

namespace noughts::testing {
namespace {

// --- A game killed while it saves.

// The records of a file as its lines; every line must be a whole record and
// the file must end with CR LF.
std::vector<std::string> WholeRecordsOf(const std::string& name, const std::string& bytes) {
  if (!bytes.empty()) {
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << name;
  }
  std::vector<std::string> lines = Lines(bytes);
  for (const std::string& line : lines) EXPECT_TRUE(IsWholeRecord(line)) << name << ": " << line;
  return lines;
}

// A learning file as a kill left it: its whole lines, and the part of a line
// after them. The kernel stops a write between two pages once the kill is
// pending, so a record crossing a page boundary can be left in part.
struct KilledFile {
  std::string wholeLines;  // up to and with the last CR LF
  std::string tail;        // the rest: "" or the start of one record
};

KilledFile SplitAtLastLineEnd(const std::string& bytes) {
  size_t end = bytes.rfind("\r\n");
  size_t cut = end == std::string::npos ? 0 : end + 2;
  return {bytes.substr(0, cut), bytes.substr(cut)};
}

// A tail that the readers take for a whole record: one whose write stopped
// just before its line end, or between its CR and LF (a lone CR ends a line).
bool ReadsAsAWholeRecord(const std::string& tail) {
  return IsWholeRecord(tail.ends_with('\r') ? tail.substr(0, tail.size() - 1) : tail);
}

// What the next save keeps of the tail: a whole record stays, ended with CR
// LF unless its CR is there; part of one is cut off.
std::string KeptOfTail(const std::string& tail) {
  if (!ReadsAsAWholeRecord(tail)) return "";
  return tail.ends_with('\r') ? tail : tail + "\r\n";
}

// The bytes with a lone CR, a line end to the readers, written CR LF.
std::string WithCrLfLineEnds(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    out += bytes[i];
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) out += '\n';
  }
  return out;
}

// The record line of the other learning file: its board exchanged.
std::string WithBoardExchanged(const std::string& line) {
  return Exchanged(line.substr(0, 11)) + line.substr(11);
}

// The records a stored game of this final board makes in each file.
size_t BlockSize(const std::string& finalBoard) {
  int moves = 0;
  for (char cell : finalBoard) moves += cell != kKeyEmpty;
  return ExpansionRows(moves).size();
}

// Runs of records with the same final board, in file order.
std::vector<std::pair<std::string, size_t>> BlocksInOrder(const std::vector<std::string>& lines) {
  std::vector<std::pair<std::string, size_t>> blocks;
  for (const std::string& line : lines) {
    if (blocks.empty() || blocks.back().first != FinalBoardOf(line)) {
      blocks.emplace_back(FinalBoardOf(line), 0);
    }
    ++blocks.back().second;
  }
  return blocks;
}

// Where a kill stopped the saving of the last game, told from the files.
enum class KillPoint { kOutsideWrites, kInXBlock, kBetweenFiles, kInOBlock };

// Checks that the files are what whole records and whole blocks make, with
// only the last game cut, at most in its last record, and tells where the
// cut is.
KillPoint CheckKilledFiles(const std::vector<std::string>& x, const std::string& xTail,
                           const std::vector<std::string>& o, const std::string& oTail) {
  // The O file has the X file's records, boards exchanged, as far as it goes.
  EXPECT_LE(o.size() + !oTail.empty(), x.size());
  for (size_t i = 0; i < o.size() && i < x.size(); ++i) {
    EXPECT_EQ(o[i], WithBoardExchanged(x[i])) << "record " << i;
  }
  if (!oTail.empty() && o.size() < x.size()) {
    EXPECT_EQ((WithBoardExchanged(x[o.size()]) + "\r\n").substr(0, oTail.size()), oTail);
  }
  EXPECT_LT(xTail.size(), 35u);
  EXPECT_EQ(xTail.substr(0, 1), xTail.empty() ? "" : "\"");
  auto blocks = BlocksInOrder(x);
  for (size_t i = 0; i + 1 < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i].second, BlockSize(blocks[i].first)) << blocks[i].first;
  }
  if (!xTail.empty()) {
    EXPECT_TRUE(o.size() + (blocks.empty() ? 0 : blocks.back().second) >= x.size());
    return KillPoint::kInXBlock;
  }
  if (!oTail.empty()) return KillPoint::kInOBlock;
  if (blocks.empty()) return KillPoint::kOutsideWrites;
  size_t lastBlock = blocks.back().second;
  EXPECT_GE(o.size() + lastBlock, x.size()) << "the O file lacks more than the last game";
  if (lastBlock < BlockSize(blocks.back().first)) return KillPoint::kInXBlock;
  if (o.size() + lastBlock == x.size()) return KillPoint::kBetweenFiles;
  return o.size() < x.size() ? KillPoint::kInOBlock : KillPoint::kOutsideWrites;
}

// A computer-vs-computer series long enough never to end, both players
// saving, without learning or tactics: such a series spends most of its time
// storing won games.
[[noreturn]] void PlaySavingSeries(const std::filesystem::path& folder, int64_t clockMs) {
  ScriptedFrontend frontend;
  frontend.SetClockMilliseconds(clockMs);
  Platform platform(frontend, folder);
  Game game(platform);
  frontend.Type("");
  frontend.Type("1000000");
  frontend.Type("1");
  frontend.Type("2");
  // O's learning, O's saving, X's learning, X's saving, O's tactics, X's tactics.
  for (const char* answer : {"N", "", "N", "", "N", "N"}) frontend.Type(answer);
  try {
    game.MainProgram();
  } catch (const ProgramStop&) {
  }
  ::_exit(0);
}

off_t FileSize(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_size : 0;
}

// Waits, without a fixed sleep, until the child has written `bytes` into the
// two files together. Should its files stop growing short of that for a
// second once it has saved (a series may store only a few different games),
// the wait ends there too. False when the child never saved or ended.
bool WaitForSavedBytes(pid_t child, const std::filesystem::path& xFile,
                       const std::filesystem::path& oFile, off_t bytes) {
  using Clock = std::chrono::steady_clock;
  off_t saved = 0;
  auto lastGrowth = Clock::now();
  while (saved < bytes) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return false;
    off_t now = FileSize(xFile) + FileSize(oFile);
    if (now != saved) lastGrowth = Clock::now();
    saved = now;
    auto still = Clock::now() - lastGrowth;
    if (still > std::chrono::seconds(saved > 0 ? 1 : 60)) return saved > 0;
    ::sched_yield();
  }
  return true;
}

void SpinFor(std::chrono::microseconds delay) {
  auto until = std::chrono::steady_clock::now() + delay;
  while (std::chrono::steady_clock::now() < until) {
  }
}

// The sums of the weights of the records on `board`, per cell.
CellScores WeightsOn(const std::string& board, const std::vector<std::string>& lines) {
  CellScores scores{};
  for (const std::string& line : lines) {
    if (line.substr(1, 9) == board) scores[CellIndex(line[13])] += std::stoll(line.substr(16));
  }
  return scores;
}

// A fork copies the whole test process, which the address sanitizer makes
// large and slow to copy: fewer kills keep the test to seconds there.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 100;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kKills = 100;
#else
constexpr int kKills = 300;
#endif
#else
constexpr int kKills = 300;
#endif

class KilledWhileSavingTest : public LearningFixture {
 protected:
  // Kills the child running a saving series at a random moment once it has
  // saved: when the files have grown by a random number of bytes, and a
  // random short while after, so that the kill lands in the middle of a save
  // as often as between saves, whatever the speed of the machine.
  bool KillSavingSeries(std::mt19937& random) {
    std::filesystem::remove(PathOf(kXStore));
    std::filesystem::remove(PathOf(kOStore));
    int64_t clockMs = std::uniform_int_distribution<int64_t>(0, 86399999)(random);
    off_t bytes = std::uniform_int_distribution<off_t>(1, 3000)(random);
    std::chrono::microseconds delay(std::uniform_int_distribution<int>(0, 100)(random));
    pid_t child = ::fork();
    if (child == 0) PlaySavingSeries(folder_.path(), clockMs);
    if (child < 0) return false;
    bool saved = WaitForSavedBytes(child, PathOf(kXStore), PathOf(kOStore), bytes);
    if (saved) SpinFor(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(saved);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  // What the game itself makes of the files: a further save, which cuts off
  // the part of a record a kill left and appends after the whole ones (a
  // record whose line end alone is missing is whole, and kept), then the
  // counts and the learned weights. Only the check before the save may show a
  // box: the part of a record it reads at the end of the X file.
  void CheckTheGameReads(const KilledFile& xFile, const KilledFile& oFile) {
    ScriptedFrontend frontend;
    Platform platform(frontend, folder_.path());
    SaveANewGame(platform, xFile, oFile);
    std::vector<std::string> x = WholeRecordsOf(kXStore, WithCrLfLineEnds(ReadBack(kXStore)));
    std::vector<std::string> o = WholeRecordsOf(kOStore, WithCrLfLineEnds(ReadBack(kOStore)));
    CountLearnedX(state_, platform);
    EXPECT_EQ(state_.learnedTotal, static_cast<int64_t>(x.size()));
    CountLearnedO(state_, platform);
    EXPECT_EQ(state_.learnedTotal, static_cast<int64_t>(o.size()));
    state_.boardKey = x.back().substr(1, 9);
    state_.xCellScores = {};
    AddLearnedWeightsX(state_, platform);
    EXPECT_EQ(state_.xCellScores, WeightsOn(state_.boardKey, x));
    bool cutRecordRead = !xFile.tail.empty() && !ReadsAsAWholeRecord(xFile.tail);
    EXPECT_EQ(BoxesOf(frontend),
              cutRecordRead ? std::vector<std::string>{kPastEndBox} : std::vector<std::string>{});
  }

  // Saves a game found nowhere in the X file: both files get its block right
  // after their whole records.
  void SaveANewGame(Platform& platform, const KilledFile& xFile, const KilledFile& oFile) {
    const std::string xBytes = xFile.wholeLines + xFile.tail;
    for (const char* cells : {"ADBEC", "ADBEIF", "AEIBHCG", "AEBCGDIF", "AEIBHGCDF"}) {
      Play(cells, kMarkX);
      if (xBytes.find(state_.boardKey) != std::string::npos ||
          xBytes.find(state_.swappedBoardKey) != std::string::npos) {
        continue;
      }
      char winner = state_.moveCount % 2 == 1 ? kMarkX : kMarkO;
      CheckGameAlreadyLearned(state_, platform);
      SaveWinToStore(state_, platform, winner, kMarkX);
      SaveWinToStore(state_, platform, winner, kMarkO);
      EXPECT_EQ(ReadBack(kXStore), xFile.wholeLines + KeptOfTail(xFile.tail) +
                                       ExpandedFile(cells, kMarkX, state_.boardKey));
      EXPECT_EQ(ReadBack(kOStore), oFile.wholeLines + KeptOfTail(oFile.tail) +
                                       ExpandedFile(cells, kMarkO, state_.boardKey));
      return;
    }
    ADD_FAILURE() << "every game to save is stored already";
  }
};

// Hundreds of kills at random moments of a real series: the files hold only
// whole records, every game but the last whole in both, and the game reads
// and extends them without a word.
TEST_F(KilledWhileSavingTest, KillingTheGameWhileItSavesLeavesOnlyWholeRecords) {
  std::mt19937 random(20240611);
  std::map<KillPoint, int> kills;
  int tornRecords = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(kill);
    ASSERT_TRUE(KillSavingSeries(random));
    KilledFile xFile = SplitAtLastLineEnd(ReadBack(kXStore));
    KilledFile oFile = SplitAtLastLineEnd(ReadBack(kOStore));
    tornRecords += !xFile.tail.empty() + !oFile.tail.empty();
    ++kills[CheckKilledFiles(WholeRecordsOf(kXStore, xFile.wholeLines), xFile.tail,
                             WholeRecordsOf(kOStore, oFile.wholeLines), oFile.tail)];
    CheckTheGameReads(xFile, oFile);
    if (HasFailure()) return;
  }
  RecordProperty("kills_outside_writes", kills[KillPoint::kOutsideWrites]);
  RecordProperty("kills_in_x_block", kills[KillPoint::kInXBlock]);
  RecordProperty("kills_between_files", kills[KillPoint::kBetweenFiles]);
  RecordProperty("kills_in_o_block", kills[KillPoint::kInOBlock]);
  RecordProperty("records_torn", tornRecords);
  // Kills that cut a game's block show the test reached the writes.
  EXPECT_GT(kills[KillPoint::kInXBlock] + kills[KillPoint::kInOBlock], 0);
}

// --- Whole games that meet a faulty learning file.

// Two won games: X moves first and wins with A-B-C, then O moves first and X
// wins with D-E-F. Neither final board is in any file laid out below.
constexpr const char* kFirstGame = "ADBFC";
constexpr const char* kFirstFinalBoard = "XXXO#O###";
constexpr const char* kSecondGame = "ADBEIF";
constexpr const char* kSecondFinalBoard = "OO#XXX##O";

std::string BlockOf(const char* cells, const char* finalBoard, char ownMark) {
  return ExpandedFile(cells, ownMark, finalBoard);
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// What a game run reports: its error boxes, results and statistics rows.
std::string RunReport(Game& game, const ScriptedFrontend& frontend, bool ended) {
  std::string report = Joined(BoxesOf(frontend));
  const GameState& state = game.state();
  report += "X " + std::to_string(state.xWins) + " O " + std::to_string(state.oWins) + " games " +
            std::to_string(state.gamesPlayed) + (ended ? " ended\n" : " stopped\n");
  TextScreen& screen = game.platform().screen();
  for (int row : {24, 25}) {
    std::string text = screen.Row(row);
    report += text.substr(0, text.find_last_not_of(' ') + 1) + "\n";
  }
  return report;
}

// The report of a human-vs-human series of the two games with saving on,
// quit at its end.
const std::string kTwoGamesStatistics =
    "X 2 O 0 games 2 ended\n"
    "               WINS(O) = 0   WINS(X) = 2   DRAWS = 0   GAMES = 2\n"
    "               LAST MOVE = (F)  LAST RESULT = (X)WIN!  LEARN(KV) = ";

class FaultyFileGameTest : public GameFixture {
 protected:
  // A human-vs-human series of `games` of the two games, saving on, quit at
  // its statistics.
  void PlaySavedGames(int games) {
    StartHumanSeries(games, "");
    TypeMoves(kFirstGame);
    if (games == 2) TypeMoves(kSecondGame);
    Type("Q");
    frontend_.Press("z");  // the key that ends the program
    Run();
  }
  std::string Report() { return RunReport(game_, frontend_, ended()); }
};

// A disk that fills in the middle of a record: the record that does not
// fit is cut off again and reported, the game goes on, and once there is
// room again records start on lines of their own.
std::string PlayWithTheXFileNearlyFull(const std::filesystem::path& folder, rlim_t limit) {
  ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails instead
  rlimit fileSize{};
  ::getrlimit(RLIMIT_FSIZE, &fileSize);
  rlim_t hardLimit = fileSize.rlim_max;
  fileSize.rlim_cur = limit;
  if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return "setrlimit failed";
  HookedFrontend frontend;
  // Room again after the last record of the first game has failed.
  frontend.onBox = [&] {
    if (frontend.errorBoxes().size() != 2) return;
    fileSize.rlim_cur = hardLimit;
    ::setrlimit(RLIMIT_FSIZE, &fileSize);
  };
  Platform platform(frontend, folder);
  Game game(platform);
  for (const char* line : {"", "2", "1", "4", "", "X"}) frontend.Type(line);
  for (std::string_view cells : {kFirstGame, kSecondGame}) {
    for (char cell : cells) frontend.Type(std::string(1, cell));
  }
  frontend.Type("Q");
  frontend.Press("z");
  bool ended = true;
  try {
    game.MainProgram();
  } catch (const ProgramStop&) {
    ended = false;
  }
  return RunReport(game, frontend, ended);
}

TEST_F(FaultyFileGameTest, ADiskThatFillsMidRecordKeepsWholeRecordsAndTheGameGoesOn) {
  std::string earlier;
  for (int i = 0; i < 30; ++i) earlier += kWorkedExampleXStore;
  WriteFile(kXStore, earlier);
  // The first game's X records are 33, 33, 34, 33, 33 and 34 bytes long:
  // with room for 99 bytes the third fails halfway, the fourth fits exactly,
  // and the fifth and sixth find no room at all.
  std::string report = OutputOfChild(
      [&] { return PlayWithTheXFileNearlyFull(folder_.path(), earlier.size() + 99); });
  EXPECT_EQ(report, Joined({"61: Disk full", "61: Disk full", "61: Disk full"}) +
                        kTwoGamesStatistics + "11\n");
  std::vector<std::string> first = Lines(BlockOf(kFirstGame, kFirstFinalBoard, kMarkX));
  EXPECT_EQ(ReadBack(kXStore), earlier + first[0] + "\r\n" + first[1] + "\r\n" + first[3] + "\r\n" +
                                   BlockOf(kSecondGame, kSecondFinalBoard, kMarkX));
  EXPECT_EQ(ReadBack(kOStore), BlockOf(kFirstGame, kFirstFinalBoard, kMarkO) +
                                   BlockOf(kSecondGame, kSecondFinalBoard, kMarkO));
}

std::vector<std::string> OpenFailureBoxes(const std::string& openError,
                                          std::initializer_list<const char*> games) {
  std::vector<std::string> boxes;
  for (const char* cells : games) {
    boxes.push_back(openError);
    boxes.insert(boxes.end(), ExpandWonGame(cells, kMarkX).size(), "52: Bad file name or number");
  }
  return boxes;
}

struct LockedFileCase {
  const char* lockedName;
  const char* otherName;
  char otherMark;
  const char* learnedFigure;  // the O file is counted last
};

void PrintTo(const LockedFileCase& c, std::ostream* out) {
  *out << c.lockedName << " read-only";
}

class ReadOnlyFileGameTest : public FaultyFileGameTest,
                             public ::testing::WithParamInterface<LockedFileCase> {};

TEST_P(ReadOnlyFileGameTest, TakesNoGameWhileTheOtherFileTakesEvery) {
  const LockedFileCase& c = GetParam();
  WriteFile(c.lockedName, "");
  {
    ScopedLockedFile locked(PathOf(c.lockedName), 0444);
    PlaySavedGames(2);
  }
  EXPECT_EQ(Report(), Joined(OpenFailureBoxes("70: Permission denied", {kFirstGame, kSecondGame})) +
                          kTwoGamesStatistics + c.learnedFigure + "\n");
  EXPECT_EQ(ReadBack(c.lockedName), "");
  EXPECT_EQ(ReadBack(c.otherName), BlockOf(kFirstGame, kFirstFinalBoard, c.otherMark) +
                                       BlockOf(kSecondGame, kSecondFinalBoard, c.otherMark));
}

INSTANTIATE_TEST_SUITE_P(
    LearningFiles, ReadOnlyFileGameTest,
    ::testing::Values(LockedFileCase{kXStoreFileName, kOStoreFileName, kMarkO, "11"},
                      LockedFileCase{kOStoreFileName, kXStoreFileName, kMarkX, "0"}),
    [](const auto& info) {
      return std::string(info.param.otherMark == kMarkO ? "XFile" : "OFile");
    });

TEST_F(FaultyFileGameTest, NoInTheErrorBoxEndsTheProgramThere) {
  WriteFile(kXStore, "");
  frontend_.AnswerErrors({ErrorChoice::kNo});
  {
    ScopedLockedFile locked(PathOf(kXStore), 0444);
    PlaySavedGames(2);
  }
  EXPECT_EQ(BoxesOf(frontend_), std::vector<std::string>{"70: Permission denied"});
  EXPECT_FALSE(ended());
  EXPECT_EQ(state().gamesPlayed, 0);
  EXPECT_GT(frontend_.KeysLeft(), 0u);  // the second game was never played
  EXPECT_FALSE(Exists(kOStore));
  EXPECT_EQ(TrimmedRow(30), "");
}

// A folder where a learning file should be: the readers take it for a
// missing file without a box, every append to it fails, and the other file
// takes every stored game.
struct FolderCase {
  const char* folderName;
  const char* fileName;
  bool everyWinStored;  // the X file, which tells a stored game, is missing
};

void PrintTo(const FolderCase& c, std::ostream* out) {
  *out << c.folderName << " a folder";
}

class FolderGameTest : public FaultyFileGameTest, public ::testing::WithParamInterface<FolderCase> {
 protected:
  // A computer-vs-computer series, both players learning and saving; without
  // their tactics they win games.
  void PlayComputerSeries(int games) {
    TypeSeriesStart(games);
    Type("2");
    // O's learning, O's saving, X's learning, X's saving, O's tactics, X's tactics.
    for (const char* answer : {"", "", "", "", "N", "N"}) Type(answer);
    Type("Q");
    frontend_.Press("z");
    Run();
  }
};

TEST_P(FolderGameTest, AFolderReadsAsMissingAndTakesNoGame) {
  const FolderCase& c = GetParam();
  MakeFolder(c.folderName);
  PlayComputerSeries(8);
  ASSERT_TRUE(ended());
  EXPECT_EQ(state().gamesPlayed, 8);
  EXPECT_EQ(state().xWins + state().oWins + state().draws, 8);
  // For every game the other file took, the failed open and then a failed
  // record per record of its block.
  std::vector<std::string> lines = WholeRecordsOf(c.fileName, ReadBack(c.fileName));
  std::vector<std::string> expected;
  int64_t games = 0;
  for (size_t line = 0; line < lines.size(); ++games) {
    std::string finalBoard = FinalBoardOf(lines[line]);
    size_t records = BlockSize(finalBoard);
    for (size_t i = line; i < line + records; ++i) {
      ASSERT_LT(i, lines.size());
      EXPECT_EQ(FinalBoardOf(lines[i]), finalBoard) << "record " << i;
    }
    expected.push_back("75: Path/File access error");
    expected.insert(expected.end(), records, "52: Bad file name or number");
    line += records;
  }
  EXPECT_GT(games, 0);
  if (c.everyWinStored) {
    EXPECT_EQ(games, state().xWins + state().oWins);
  }
  EXPECT_EQ(BoxesOf(frontend_), expected);
  EXPECT_TRUE(std::filesystem::is_directory(PathOf(c.folderName)));
  // The O file is counted last: a folder counts 0.
  std::string learned =
      std::string(c.fileName) == kOStoreFileName ? std::to_string(lines.size()) : "0";
  EXPECT_EQ(TrimmedRow(25).substr(TrimmedRow(25).find("LEARN(KV) = ") + 12), learned);
}

INSTANTIATE_TEST_SUITE_P(LearningFiles, FolderGameTest,
                         ::testing::Values(FolderCase{kXStoreFileName, kOStoreFileName, true},
                                           FolderCase{kOStoreFileName, kXStoreFileName, false}),
                         [](const auto& info) {
                           return std::string(info.param.folderName) == kXStoreFileName ? "XFile"
                                                                                        : "OFile";
                         });

// --- Learning files holding lines the game never writes: ten megabytes in
// one line, numbers beyond 64 bits. They are read by the rules for fields and
// records, a failing field ending its record's read with the later fields
// cleared; the game shows the error and goes on.

constexpr size_t kTenMegabytes = 10'000'000;
constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();

// A record on the board XX#OO#### and cell C with the weight and count texts.
std::string RecordWith(const std::string& weight, const std::string& count) {
  return "\"XX#OO####\",\"C\"," + weight + ",\"XXXOO####\"," + count + "\r\n";
}

// What the readers make of a file: the boxes of one reading of it, its
// count, what AddLearnedWeightsX adds on XX#OO#### (all of it on C), and
// what the check of the worked example's game finds.
struct Reading {
  std::vector<std::string> boxes;
  int64_t count;
  int64_t addedToC;
  const char* alreadyLearned;
};

struct DamagedFile {
  const char* name;
  Reading reading;
  std::string (*bytes)();
};

void PrintTo(const DamagedFile& c, std::ostream* out) {
  *out << c.name;
}

const std::string kOverflowBox = "6: Overflow";
const std::string& kExample = kWorkedExampleXStore;

// After a weight beyond 64 bits the read goes on with the record's final
// board, so every later record is shifted by three fields: its count is the
// weight of the next line, and the file's last record is cut at its weight.
const Reading kShiftedByAWeight = {{kOverflowBox, kPastEndBox}, 6 + 5 - 4 + 3 + 2 - 1, 0, ""};

const std::vector<DamagedFile> kDamagedFiles = {
    {"ABoardTenMegabytesLong",
     {{}, 7, 6, "N"},
     [] {
       return "\"" + std::string(kTenMegabytes, 'X') + "\",\"C\",6,\"XXXOO####\",1\r\n" + kExample;
     }},
    // The quoted field runs to the next quote, the first of the next record,
    // and the rest of that board is skipped: the two make one record.
    {"AnUnclosedQuoteTakesTheNextBoard",
     {{}, 6, 0, "N"},
     [] { return "\"" + std::string(kTenMegabytes, 'X') + "\r\n" + kExample; }},
    {"AnUnclosedQuoteRunsToTheEnd",
     {{kPastEndBox}, 6, 6, "N"},
     [] { return kExample + "\"" + std::string(kTenMegabytes, 'X'); }},
    {"TenMegabytesOfDigitsAsAWeight", kShiftedByAWeight,
     [] { return RecordWith(std::string(kTenMegabytes, '9'), "1") + kExample; }},
    {"TenMegabytesOfDigitsAsACount",
     {{kOverflowBox}, 6, 12, "N"},
     [] { return RecordWith("6", std::string(kTenMegabytes, '9')) + kExample; }},
    {"TenMegabytesOfBlanksBeforeAWeight",
     {{}, 7, 12, "N"},
     [] { return RecordWith(std::string(kTenMegabytes, ' ') + "6", "1") + kExample; }},
    // Ten million empty fields: two million records that count 0.
    {"TenMegabytesOfCommas",
     {{}, 6, 6, "N"},
     [] { return std::string(kTenMegabytes - 1, ',') + "\r\n" + kExample; }},
    // A million empty records, then one cut at its weight.
    {"TenMegabytesOfEmptyLinesAtTheEnd",
     {{kPastEndBox}, 6, 6, "N"},
     [] {
       std::string bytes = kExample;
       for (size_t i = 0; i < kTenMegabytes / 2 + 2; ++i) bytes += "\r\n";
       return bytes;
     }},
    {"WeightFarBeyondTheRange", kShiftedByAWeight,
     [] { return RecordWith("99999999999999999999", "1") + kExample; }},
    {"WeightJustAboveTheRange", kShiftedByAWeight,
     [] { return RecordWith("9223372036854775808", "1") + kExample; }},
    {"WeightJustBelowTheRange", kShiftedByAWeight,
     [] { return RecordWith("-9223372036854775809", "1") + kExample; }},
    {"HighestWeight",
     {{}, 7, kLowest + 5, "N"},
     [] { return RecordWith("9223372036854775807", "1") + kExample; }},
    {"LowestWeight",
     {{}, 7, kLowest + 6, "N"},
     [] { return RecordWith("-9223372036854775808", "1") + kExample; }},
    {"CountFarBeyondTheRange",
     {{kOverflowBox}, 6, 12, "N"},
     [] { return RecordWith("6", "99999999999999999999") + kExample; }},
    {"CountJustBelowTheRange",
     {{kOverflowBox}, 6, 12, "N"},
     [] { return RecordWith("6", "-9223372036854775809") + kExample; }},
    {"HighestCount",
     {{}, kLowest + 5, 12, "N"},
     [] { return RecordWith("6", "9223372036854775807") + kExample; }},
    {"LowestCount",
     {{}, kLowest + 6, 12, "N"},
     [] { return RecordWith("6", "-9223372036854775808") + kExample; }},
    {"LeadingZerosKeepANumberInRange",
     {{}, 7, 12, "N"},
     [] {
       return RecordWith("000000000000000000000000006", "000000000000000000000000001") + kExample;
     }},
};

std::string NameOf(const ::testing::TestParamInfo<DamagedFile>& info) {
  return info.param.name;
}

std::vector<std::string> Repeated(const std::vector<std::string>& boxes, int times) {
  std::vector<std::string> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), boxes.begin(), boxes.end());
  return all;
}

class DamagedFileTest : public LearningFixture,
                        public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileTest, EachReaderTakesItByTheRules) {
  const Reading& expected = GetParam().reading;
  WriteFile(kXStore, GetParam().bytes());
  Play("ADBEC", kMarkX);
  CheckGameAlreadyLearned(state_, platform_);
  EXPECT_EQ(state_.alreadyLearnedFlag, expected.alreadyLearned);
  EXPECT_EQ(ErrorBoxes(), expected.boxes);
  CountLearnedX(state_, platform_);
  EXPECT_EQ(state_.learnedTotal, expected.count);
  EXPECT_EQ(ErrorBoxes(), Repeated(expected.boxes, 2));
  state_.boardKey = "XX#OO####";
  AddLearnedWeightsX(state_, platform_);
  CellScores added{};
  added[CellIndex('C')] = expected.addedToC;
  EXPECT_EQ(state_.xCellScores, added);
  EXPECT_EQ(ErrorBoxes(), Repeated(expected.boxes, 3));
}

INSTANTIATE_TEST_SUITE_P(LearningFiles, DamagedFileTest, ::testing::ValuesIn(kDamagedFiles),
                         NameOf);

// The files whose reading shows a box, so that the game goes on only after
// Yes, and that end with a line end, so that a won game is appended right
// after what they hold (a last line without one is ended first, below).
std::vector<DamagedFile> DamagedFilesWithABox() {
  std::vector<DamagedFile> files;
  for (const DamagedFile& file : kDamagedFiles) {
    if (file.reading.boxes.empty()) continue;
    if (std::string_view(file.name) != "AnUnclosedQuoteRunsToTheEnd") files.push_back(file);
  }
  return files;
}

class DamagedFileGameTest : public FaultyFileGameTest,
                            public ::testing::WithParamInterface<DamagedFile> {};

// The check before the save and the count at the end each read the file,
// show its errors and go on; the game is stored after what the file holds.
TEST_P(DamagedFileGameTest, TheGameGoesOnAndStoresAfterIt) {
  std::string bytes = GetParam().bytes();
  WriteFile(kXStore, bytes);
  PlaySavedGames(1);
  EXPECT_EQ(Report(), Joined(Repeated(GetParam().reading.boxes, 2)) +
                          "X 1 O 0 games 1 ended\n"
                          "               WINS(O) = 0   WINS(X) = 1   DRAWS = 0   GAMES = 1\n"
                          "               LAST MOVE = (C)  LAST RESULT = (X)WIN!  LEARN(KV) = 6\n");
  // Compared whole, not printed: ten megabytes would bury the message.
  EXPECT_TRUE(ReadBack(kXStore) == bytes + BlockOf(kFirstGame, kFirstFinalBoard, kMarkX));
  EXPECT_EQ(ReadBack(kOStore), BlockOf(kFirstGame, kFirstFinalBoard, kMarkO));
}

INSTANTIATE_TEST_SUITE_P(LearningFiles, DamagedFileGameTest,
                         ::testing::ValuesIn(DamagedFilesWithABox()), NameOf);

// What can stand after the last line end of a learning file: part of a
// record that a kill in the middle of its write left, or readable data of
// another kind. The check before the next save reads it as the rules say.
// The save cuts off only the part of a record, so that its records start on a
// line of their own; anything else it keeps, ending it with CR LF.
struct LastLine {
  const char* name;
  std::string tail;  // after the worked example's records; exchanged in the O file
  std::vector<std::string> checkBoxes;
  bool kept;
  const char* learned;  // the count of the O file after the save
};

void PrintTo(const LastLine& c, std::ostream* out) {
  *out << c.name;
}

class LastLineGameTest : public FaultyFileGameTest,
                         public ::testing::WithParamInterface<LastLine> {};

TEST_P(LastLineGameTest, TheNextSaveCutsOnlyPartOfARecord) {
  const LastLine& c = GetParam();
  WriteFile(kXStore, kWorkedExampleXStore + c.tail);
  WriteFile(kOStore, kWorkedExampleOStore + Exchanged(c.tail));
  PlaySavedGames(1);
  EXPECT_EQ(Report(), Joined(c.checkBoxes) +
                          "X 1 O 0 games 1 ended\n"
                          "               WINS(O) = 0   WINS(X) = 1   DRAWS = 0   GAMES = 1\n"
                          "               LAST MOVE = (C)  LAST RESULT = (X)WIN!  LEARN(KV) = " +
                          c.learned + "\n");
  const std::string kept = c.kept ? c.tail + "\r\n" : "";
  // Compared whole, not printed: ten megabytes would bury the message.
  EXPECT_TRUE(ReadBack(kXStore) ==
              kWorkedExampleXStore + kept + BlockOf(kFirstGame, kFirstFinalBoard, kMarkX));
  EXPECT_TRUE(ReadBack(kOStore) == kWorkedExampleOStore + Exchanged(kept) +
                                       BlockOf(kFirstGame, kFirstFinalBoard, kMarkO));
}

INSTANTIATE_TEST_SUITE_P(
    LearningFiles, LastLineGameTest,
    ::testing::Values(
        LastLine{"CutInItsBoard", "\"XOX#", {kPastEndBox}, false, "12"},
        LastLine{"CutAfterItsCell", "\"XOX#O#X##\",\"D\",", {kPastEndBox}, false, "12"},
        // Whole but for its line end: read in full, so kept.
        LastLine{"WholeButForItsLineEnd", "\"XOX#O#X##\",\"D\",8,\"XOXOOXXO#\",1", {}, true, "13"},
        // The quote runs on to the first quote of the game saved after it,
        // whose board it takes: that record and the five after it count.
        LastLine{"TenMegabytesOfAnUnclosedQuote",
                 "\"" + std::string(kTenMegabytes, 'X'),
                 {kPastEndBox},
                 true,
                 "12"},
        LastLine{"AByte26AndWhatFollows",
                 "\x1A"
                 "\"XOX#O#X##\",\"D\",8",
                 {},
                 false,
                 "12"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Every kind of last line, one save and one count each.

// A file as the save finds it, what the save keeps of it before the game's
// records, and the records CountLearnedX then counts.
struct TailCase {
  std::string name;
  std::string before;
  std::string kept;
  int64_t counted;
};

void PrintTo(const TailCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string& kSix = kWorkedExampleXStore;
constexpr size_t kOneMegabyte = 1'000'000;

// The worked example's records with a comma between them and no line end.
std::string OneLineOfSixRecords() {
  std::string line;
  for (const std::string& record : Lines(kSix)) line += (line.empty() ? "" : ",") + record;
  return line;
}

// A long line of words without a comma or a quote.
std::string ALongLineOfText() {
  std::string text;
  while (text.size() < kOneMegabyte) text += "the quick brown fox jumps over the lazy dog ";
  return text;
}

std::vector<TailCase> NamedTails() {
  const std::string record = "\"XOX#O#X##\",\"D\",8,\"XOXOOXXO#\",1";
  const std::string other = "\"X##O#####\",\"E\",12,\"XOXOOXXO#\",1";
  return {
      {"EmptyFile", "", "", 6},
      {"EndsWithItsLineEnd", kSix, kSix, 12},
      {"AWholeRecordWithoutItsLineEnd", kSix + record, kSix + record + "\r\n", 13},
      // A lone CR is a line end already.
      {"AWholeRecordAndItsCr", kSix + record + "\r", kSix + record + "\r", 13},
      {"TwoWholeRecordsOnOneLine", kSix + record + "," + other,
       kSix + record + "," + other + "\r\n", 14},
      {"SixRecordsOnOneLineAndNoLineEnd", OneLineOfSixRecords(), OneLineOfSixRecords() + "\r\n",
       12},
      {"AQuotedFieldHoldingCommas", kSix + "\"X,O,#,X,O\",\"C\",6,\"XXXOO####\",1",
       kSix + "\"X,O,#,X,O\",\"C\",6,\"XXXOO####\",1\r\n", 13},
      // One field more than whole records: the game's six records are read
      // one field late, each with its final board as its count, which reads
      // as 0, and the last is cut short.
      {"AMegabyteLineOfText", kSix + ALongLineOfText(), kSix + ALongLineOfText() + "\r\n", 6},
      {"AMegabyteOfQuotes", kSix + std::string(kOneMegabyte, '"'),
       kSix + std::string(kOneMegabyte, '"') + "\r\n", 6},
      {"BytesOfAnyKind", kSix + "\x01\x7F\x80\xFF", kSix + "\x01\x7F\x80\xFF\r\n", 6},
      // A million empty fields: two hundred thousand records that count 0.
      {"AMegabyteOfCommas", kSix + std::string(kOneMegabyte - 1, ','),
       kSix + std::string(kOneMegabyte - 1, ',') + "\r\n", 12},
      {"AByte26Alone", kSix + "\x1A", kSix, 12},
      {"AByte26AndText",
       kSix + "\x1A"
              "text, \"and quotes\"",
       kSix, 12},
      {"AWholeRecordThenAByte26",
       kSix + record +
           "\x1A"
           "text",
       kSix + record + "\r\n", 13},
      {"PartOfARecordThenAByte26",
       kSix + "\"XOX#O#\x1A"
              "text",
       kSix, 12},
  };
}

// Records cut after every byte of their length, weights of one to three
// characters and a count of two: only a whole record as the game writes them
// is kept (the count 12 cut after its 1 is one).
std::vector<TailCase> RecordsCutAtEveryByte() {
  std::vector<TailCase> cases;
  for (const char* record :
       {"\"XOX#O#X##\",\"D\",8,\"XOXOOXXO#\",1", "\"XOX#O#X##\",\"D\",12,\"XOXOOXXO#\",1",
        "\"XOXOO#X##\",\"F\",-10,\"XOXOOXXO#\",1", "\"XOX#O#X##\",\"D\",8,\"XOXOOXXO#\",12"}) {
    std::string line = record;
    bool countOf12 = line.ends_with("12");
    for (size_t length = 1; length <= line.size(); ++length) {
      std::string tail = line.substr(0, length);
      bool whole = length >= line.size() - (countOf12 ? 1 : 0);
      int64_t counted = !whole ? 12 : length == line.size() && countOf12 ? 12 + 12 : 13;
      cases.push_back({"Record" + std::to_string(line.size()) + "BytesCutAt" +
                           std::to_string(length) + (countOf12 ? "OfCount12" : ""),
                       kSix + tail, whole ? kSix + tail + "\r\n" : kSix, counted});
    }
  }
  return cases;
}

std::vector<TailCase> AllTails() {
  std::vector<TailCase> cases = NamedTails();
  for (TailCase& c : RecordsCutAtEveryByte()) cases.push_back(std::move(c));
  return cases;
}

class LastLineTest : public LearningFixture, public ::testing::WithParamInterface<TailCase> {};

TEST_P(LastLineTest, TheSaveKeepsEveryReadableByte) {
  WriteFile(kXStore, GetParam().before);
  Play(kFirstGame, kMarkX);
  SaveWinToStore(state_, platform_, kMarkX, kMarkX);
  EXPECT_TRUE(ReadBack(kXStore) == GetParam().kept + BlockOf(kFirstGame, kFirstFinalBoard, kMarkX));
  CountLearnedX(state_, platform_);
  EXPECT_EQ(state_.learnedTotal, GetParam().counted);
}

INSTANTIATE_TEST_SUITE_P(LearningFiles, LastLineTest, ::testing::ValuesIn(AllTails()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace noughts::testing
