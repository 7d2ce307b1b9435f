// Faults of the disk and of file permissions, made on purpose so that tests
// can show the game copes with them.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace noughts::testing {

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

}  // namespace noughts::testing
