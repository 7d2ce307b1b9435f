// What /proc tells of a process the test started: its children, its state,
// its threads' states, and the system call its first thread stands in.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace noughts::testing {

// The fields of a /proc stat file (pid (name) state ppid ...) from the state
// on: the name may hold blanks and parentheses, so they are read after the
// last ")". Empty when the file cannot be read.
inline std::istringstream StatFieldsAfterName(const std::filesystem::path& file) {
  std::ifstream stat(file);
  std::string line;
  if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) return {};
  return std::istringstream(line.substr(line.rfind(')') + 1));
}

// The first process found whose parent is `parent`, or -1.
inline pid_t ChildProcess(pid_t parent) {
  std::error_code failure;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", failure)) {
    std::istringstream fields = StatFieldsAfterName(entry.path() / "stat");
    char state = 0;
    pid_t ppid = -1;
    fields >> state >> ppid;
    if (ppid != parent) continue;
    std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") == std::string::npos) return std::stoi(name);
  }
  return -1;
}

// The first field of /proc/<pid>/syscall for the first thread: a number, or
// "running"; nothing when it may not be read.
inline std::string SystemCallOf(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  std::string call;
  file >> call;
  return call;
}

// Whether the first thread of `pid` stands in a write; false when /proc
// cannot say.
inline bool FirstThreadInWrite(pid_t pid) {
  return SystemCallOf(pid) == std::to_string(SYS_write);
}

// The state letter of a /proc stat file: 'T' for stopped, 'S' sleeping, 'R'
// running...; 0 when it cannot be read.
inline char StateInStatFile(const std::filesystem::path& file) {
  std::istringstream fields = StatFieldsAfterName(file);
  char state = 0;
  fields >> state;
  return state;
}

// The state letter of /proc/<pid>/stat; 0 when there is no such process.
inline char ProcessState(pid_t pid) {
  return StateInStatFile("/proc/" + std::to_string(pid) + "/stat");
}

// The state letter of the thread of `pid` named `name`; 0 when there is none.
inline char ThreadState(pid_t pid, const std::string& name) {
  std::error_code failure;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", failure)) {
    std::ifstream comm(task.path() / "comm");
    std::string taskName;
    if (std::getline(comm, taskName) && taskName == name)
      return StateInStatFile(task.path() / "stat");
  }
  return 0;
}

}  // namespace noughts::testing
