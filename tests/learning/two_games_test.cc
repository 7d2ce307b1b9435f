// Two games in one folder: two copies of the program, or the terminal and the
// window game, saving into the same two learning files. Each save of a won
// game holds both files locked, so one game's blocks are whole and in one
// piece, no cut of one game touches the other's records, and a game both win
// at once is stored once. A game that finds the files locked waits, in steps
// that a close ends, and asks after a few seconds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "learning/learning_fixture.h"
#include "platform/scripted_frontend.h"
#include "shell/game.h"
#include "support/append_writes.h"
#include "support/child_process.h"
#include "support/folder_fixture.h"

namespace noughts::testing {
namespace {

// A scripted frontend whose pauses take their time, as the real ones do, so
// that a game waiting for a lock sleeps; a test can act at each pause and at
// each error box.
class WaitingFrontend : public ScriptedFrontend {
 public:
  void Sleep(double seconds, Platform& platform) override {
    if (onSleep) onSleep(platform);
    Frontend::Sleep(seconds, platform);
  }
  ErrorChoice AskUnhandledError(const std::string& title, const std::string& message) override {
    if (onBox) onBox();
    return ScriptedFrontend::AskUnhandledError(title, message);
  }
  std::function<void(Platform&)> onSleep;
  std::function<void()> onBox;
};

// Types a human-vs-human series of `games` (each its cells in play order)
// with saving on, X moving first in the first game, quit at its end.
void TypeSavingSeries(ScriptedFrontend& frontend, const std::vector<std::string>& games) {
  for (const std::string& line : {std::string(), std::to_string(games.size()), std::string("1"),
                                  std::string("4"), std::string(), std::string("X")}) {
    frontend.Type(line);
  }
  for (const std::string& cells : games) {
    for (char cell : cells) frontend.Type(std::string(1, cell));
  }
  frontend.Type("Q");
  frontend.Press("z");  // the key that ends the program
}

// The first mover of a series' game: X, then O, and so on.
char FirstMoverOf(size_t game) {
  return game % 2 == 0 ? kMarkX : kMarkO;
}

// --- Two game processes.

// Lets started children go on, one byte each, so that they start together.
class StartingGun {
 public:
  StartingGun() { EXPECT_EQ(::pipe(ends_), 0); }
  ~StartingGun() {
    ::close(ends_[0]);
    ::close(ends_[1]);
  }
  StartingGun(const StartingGun&) = delete;
  StartingGun& operator=(const StartingGun&) = delete;

  void WaitInChild() {
    char byte;
    while (::read(ends_[0], &byte, 1) < 0) {
    }
  }
  void Fire(int children) {
    for (int i = 0; i < children; ++i) EXPECT_EQ(::write(ends_[1], "g", 1), 1);
  }

 private:
  int ends_[2] = {-1, -1};
};

// Every write of a learning file takes this long: a loaded disk, so that two
// saves at the same time overlap.
constexpr auto kSlowWrite = std::chrono::milliseconds(5);

ssize_t SlowAppend(int fd, const void* bytes, size_t size) {
  std::this_thread::sleep_for(kSlowWrite);
  return PlainAppend(fd, bytes, size);
}

// Plays the series in a game process of its own, once the gun fires, its
// writes going through `write`. Hands back its error boxes.
std::string PlaySeriesInChild(const std::filesystem::path& folder,
                              const std::vector<std::string>& games, StartingGun& gun,
                              AppendWrite write = SlowAppend) {
  ScopedAppendWrites writes(std::move(write));
  WaitingFrontend frontend;
  TypeSavingSeries(frontend, games);
  Platform platform(frontend, folder);
  // However loaded the machine, the other game's save ends long before this.
  platform.SetLockPatience(std::chrono::minutes(1));
  Game game(platform);
  gun.WaitInChild();
  try {
    game.MainProgram();
  } catch (const ProgramStop&) {
    return "stopped\n";
  }
  std::string report;
  for (const std::string& box : BoxesOf(frontend)) report += box + "\n";
  return report;
}

// A stored game's blocks in the two files.
struct Blocks {
  std::string x;
  std::string o;
};

// The blocks of each game of the series, by final board.
std::map<std::string, Blocks> BlocksOfSeries(const std::vector<std::string>& games) {
  std::map<std::string, Blocks> blocks;
  for (size_t i = 0; i < games.size(); ++i) {
    GameState state;
    PlayMoves(state, games[i], FirstMoverOf(i));
    blocks[state.finalBoardKey] = {ExpandedFile(games[i], kMarkX, state.finalBoardKey),
                                   ExpandedFile(games[i], kMarkO, state.finalBoardKey)};
  }
  return blocks;
}

// Splits a learning file into the blocks of `expected`, in file order, and
// gives their final boards: every block must stand whole and in one piece.
std::vector<std::string> BlockOrder(const std::string& bytes,
                                    const std::map<std::string, Blocks>& expected, char mark) {
  std::vector<std::string> order;
  for (size_t at = 0; at < bytes.size();) {
    size_t lineEnd = bytes.find("\r\n", at);
    std::string line = bytes.substr(at, lineEnd - at);
    auto block = line.size() > 12 ? expected.find(FinalBoardOf(line)) : expected.end();
    if (block == expected.end()) {
      ADD_FAILURE() << mark << " file, byte " << at << ": no game's record: " << line;
      break;
    }
    const std::string& blockBytes = mark == kMarkX ? block->second.x : block->second.o;
    if (bytes.compare(at, blockBytes.size(), blockBytes) != 0) {
      ADD_FAILURE() << mark << " file, byte " << at << ": not the whole block of " << block->first;
      break;
    }
    order.push_back(block->first);
    at += blockBytes.size();
  }
  return order;
}

class TwoGamesTest : public FolderFixture {
 protected:
  // Checks that both files hold the blocks of every game once, whole, in one
  // piece and in the same order.
  void ExpectEveryGameOnceInOnePiece(const std::map<std::string, Blocks>& blocks) {
    std::vector<std::string> xOrder = BlockOrder(ReadBack(kXStore), blocks, kMarkX);
    EXPECT_EQ(xOrder, BlockOrder(ReadBack(kOStore), blocks, kMarkO));
    std::map<std::string, int> stored;
    for (const std::string& finalBoard : xOrder) ++stored[finalBoard];
    EXPECT_EQ(stored.size(), blocks.size());
    for (const auto& [finalBoard, times] : stored) EXPECT_EQ(times, 1) << finalBoard;
  }

  StartingGun gun_;
};

// Six won games of five moves, with six different final positions, also with
// X and O exchanged; each series' first game has X moving first.
const std::vector<std::string> kFirstSeries = {"ADBEC", "GDHEI", "CBEFG"};
const std::vector<std::string> kSecondSeries = {"ABDEG", "BAEDH", "CAFBI"};

TEST_F(TwoGamesTest, SavingAtOnceKeepsEachGamesBlocksWholeAndInOnePiece) {
  RunningChild first =
      StartChild([&] { return PlaySeriesInChild(folder_.path(), kFirstSeries, gun_); });
  RunningChild second =
      StartChild([&] { return PlaySeriesInChild(folder_.path(), kSecondSeries, gun_); });
  gun_.Fire(2);
  EXPECT_EQ(OutputOf(first), "");
  EXPECT_EQ(OutputOf(second), "");
  std::map<std::string, Blocks> blocks = BlocksOfSeries(kFirstSeries);
  blocks.merge(BlocksOfSeries(kSecondSeries));
  ASSERT_EQ(blocks.size(), 6u);
  ExpectEveryGameOnceInOnePiece(blocks);
}

TEST_F(TwoGamesTest, WinningTheSameGameAtOnceStoresItOnce) {
  const std::vector<std::string> game = {"ADBEC"};
  RunningChild first = StartChild([&] { return PlaySeriesInChild(folder_.path(), game, gun_); });
  RunningChild second = StartChild([&] { return PlaySeriesInChild(folder_.path(), game, gun_); });
  gun_.Fire(2);
  EXPECT_EQ(OutputOf(first), "");
  EXPECT_EQ(OutputOf(second), "");
  Blocks blocks = BlocksOfSeries(game).begin()->second;
  EXPECT_EQ(ReadBack(kXStore), blocks.x);
  EXPECT_EQ(ReadBack(kOStore), blocks.o);
}

// The first game's third record reaches the disk only in part while the
// second game waits to append: the cut-back takes exactly that part.
TEST_F(TwoGamesTest, ACutBackAfterAFailedWriteTakesOnlyItsOwnBytes) {
  int started[2];
  ASSERT_EQ(::pipe(started), 0);
  int writes = 0;
  AppendWrite failingThird = [&](int fd, const void* bytes, size_t size) -> ssize_t {
    if (++writes == 1) {
      EXPECT_EQ(::write(started[1], "s", 1), 1);
    }
    // Slow enough that the second game, started now, is at its save before
    // the first is done.
    std::this_thread::sleep_for(6 * kSlowWrite);
    return PlainAppend(fd, bytes, writes == 3 ? size / 2 : size);
  };
  RunningChild first =
      StartChild([&] { return PlaySeriesInChild(folder_.path(), {"ADBEC"}, gun_, failingThird); });
  ::close(started[1]);
  StartingGun secondGun;
  RunningChild second =
      StartChild([&] { return PlaySeriesInChild(folder_.path(), {"ABDEG"}, secondGun); });
  gun_.Fire(1);
  char byte;
  EXPECT_EQ(::read(started[0], &byte, 1), 1);  // the first game holds the files
  ::close(started[0]);
  secondGun.Fire(1);
  EXPECT_EQ(OutputOf(first), "61: Disk full\n");
  EXPECT_EQ(OutputOf(second), "");
  Blocks firstGame = BlocksOfSeries({"ADBEC"}).begin()->second;
  Blocks secondGame = BlocksOfSeries({"ABDEG"}).begin()->second;
  std::vector<std::string> firstX = Lines(firstGame.x);
  firstX.erase(firstX.begin() + 2);
  std::string kept;
  for (const std::string& line : firstX) kept += line + "\r\n";
  EXPECT_EQ(ReadBack(kXStore), kept + secondGame.x);
  EXPECT_EQ(ReadBack(kOStore), firstGame.o + secondGame.o);
}

// --- A game that finds the files locked.

class LockedFilesTest : public FolderFixture {
 protected:
  LockedFilesTest() { TypeSavingSeries(frontend_, {"ADBEC"}); }

  // Locks the file as another game would while it saves.
  void HoldLock(const std::string& name) {
    ASSERT_EQ(otherGame_.TryLock(name, true), LockResult::kLocked);
  }
  void ReleaseLock() { otherGame_.UnlockAll(); }
  // Whether the game has won and is now saving.
  bool Saving() { return game_.state().xWonFlag == 1; }

  bool Run() {
    try {
      game_.MainProgram();
      return true;
    } catch (const ProgramStop&) {
      return false;
    }
  }

  SequentialFiles otherGame_{folder_.path()};
  WaitingFrontend frontend_;
  Platform platform_{frontend_, folder_.path()};
  Game game_{platform_};
};

class LockedFileTest : public LockedFilesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LockedFileTest, TheSaveWaitsUntilTheOtherGameIsDone) {
  HoldLock(GetParam());
  int pausesWhileSaving = 0;
  frontend_.onSleep = [&](Platform&) {
    if (Saving() && ++pausesWhileSaving == 3) ReleaseLock();
  };
  EXPECT_TRUE(Run());
  EXPECT_EQ(pausesWhileSaving, 3);
  EXPECT_EQ(BoxesOf(frontend_), std::vector<std::string>{});
  Blocks blocks = BlocksOfSeries({"ADBEC"}).begin()->second;
  EXPECT_EQ(ReadBack(kXStore), blocks.x);
  EXPECT_EQ(ReadBack(kOStore), blocks.o);
}

INSTANTIATE_TEST_SUITE_P(LearningFiles, LockedFileTest,
                         ::testing::Values(kXStoreFileName, kOStoreFileName), [](const auto& info) {
                           return std::string(info.param) == kXStoreFileName ? "XFile" : "OFile";
                         });

TEST_F(LockedFilesTest, AWaitOfSomeSecondsAsksAndYesWaitsAgain) {
  HoldLock(kXStore);
  platform_.SetLockPatience(std::chrono::milliseconds(20));
  frontend_.onBox = [&] {
    if (frontend_.errorBoxes().size() == 1) ReleaseLock();  // during the second box
  };
  EXPECT_TRUE(Run());
  EXPECT_EQ(BoxesOf(frontend_),
            (std::vector<std::string>{"70: Permission denied", "70: Permission denied"}));
  EXPECT_EQ(ReadBack(kXStore), BlocksOfSeries({"ADBEC"}).begin()->second.x);
}

TEST_F(LockedFilesTest, NoInTheBoxEndsTheProgramWithNothingSaved) {
  HoldLock(kXStore);
  platform_.SetLockPatience(std::chrono::milliseconds(20));
  frontend_.AnswerErrors({ErrorChoice::kNo});
  EXPECT_FALSE(Run());
  EXPECT_EQ(BoxesOf(frontend_), std::vector<std::string>{"70: Permission denied"});
  EXPECT_EQ(ReadBack(kXStore), "");
  EXPECT_FALSE(Exists(kOStore));
}

// A window close or Ctrl+C while the game waits ends it there, before it has
// read or written a record, and without a box.
TEST_F(LockedFilesTest, ACloseEndsTheWait) {
  HoldLock(kOStore);
  frontend_.onSleep = [&](Platform& platform) {
    if (Saving()) platform.RequestClose();
  };
  frontend_.AnswerErrors({ErrorChoice::kNo});  // should the close not end the wait
  EXPECT_FALSE(Run());
  EXPECT_EQ(BoxesOf(frontend_), std::vector<std::string>{});
  EXPECT_EQ(game_.state().gamesPlayed, 0);
  EXPECT_EQ(ReadBack(kOStore), "");
  EXPECT_EQ(ReadBack(kXStore), "");
}

}  // namespace
}  // namespace noughts::testing
