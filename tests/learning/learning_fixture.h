// A temporary program folder with a scripted platform and a game state, and
// the verbs the learning tests are written in.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/scripted_frontend.h"
#include "shell/game_state.h"

namespace noughts::testing_support {

inline std::filesystem::path MakeTempFolder() {
  std::string pattern = ::testing::TempDir() + "noughts-learning-XXXXXX";
  char* made = ::mkdtemp(pattern.data());
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  return made;
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

// Swaps the open file under its descriptor for a folder, so that the next
// read from the device fails as a broken disk would.
inline void BreakOpenFile(const std::filesystem::path& file, const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error) != file) continue;
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ::dup2(folderFd, std::stoi(entry.path().filename().string()));
    ::close(folderFd);
    return;
  }
  ADD_FAILURE() << "open file not found: " << file;
}

// Makes a file unwritable and unreadable for this thread, also when the tests
// run as root: root's override of file modes is dropped for the scope.
class ScopedLockedFile {
 public:
  ScopedLockedFile(const std::filesystem::path& path, mode_t mode) : path_(path) {
    ::chmod(path.c_str(), mode);
    if (::geteuid() != 0) return;
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
    dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    dropped_ = ::syscall(SYS_capset, &header_, dropped) == 0;
  }
  ~ScopedLockedFile() {
    if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    ::chmod(path_.c_str(), 0644);
  }
  ScopedLockedFile(const ScopedLockedFile&) = delete;
  ScopedLockedFile& operator=(const ScopedLockedFile&) = delete;

 private:
  std::filesystem::path path_;
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
};

class LearningFixture : public ::testing::Test {
 protected:
  ~LearningFixture() override {
    platform_.files().CloseAll();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path PathOf(const std::string& name) const { return folder_ / name; }
  void WriteFile(const std::string& name, std::string_view bytes) {
    WriteBytes(PathOf(name), bytes);
  }
  std::string ReadBack(const std::string& name) const { return ReadBytes(PathOf(name)); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }
  void MakeFolder(const std::string& name) { std::filesystem::create_directory(PathOf(name)); }

  // The error boxes shown so far, each as "number: message".
  std::vector<std::string> ErrorBoxes() const {
    std::vector<std::string> boxes;
    for (const auto& box : frontend_.errorBoxes()) {
      std::string number = box.title.substr(box.title.find('#') + 1);
      boxes.push_back(number + ": " + box.message);
    }
    return boxes;
  }

  void Play(std::string_view cells, char first) { PlayMoves(state_, cells, first); }

  std::filesystem::path folder_ = MakeTempFolder();
  ScriptedFrontend frontend_;
  Platform platform_{frontend_, folder_};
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

}  // namespace noughts::testing_support
