#include "frontends/window/window_game.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "support/process_info.h"
#include "support/wait_until.h"

extern char** environ;

namespace noughts::testing {
namespace {

constexpr const char* kErrorFile = "stderr.txt";

// This process's environment with DISPLAY replaced. Under the sanitizers the
// leak checker is off for the program: SDL loads the X libraries itself and
// unloads them at the end, so what they keep cannot even be named to pass over.
std::vector<std::string> ProgramEnvironment(const std::string& display) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view variable(*entry);
    if (variable.starts_with("DISPLAY=") || variable.starts_with("WAYLAND_DISPLAY=") ||
        variable.starts_with("ASAN_OPTIONS=")) {
      continue;
    }
    environment.emplace_back(variable);
  }
  if (!display.empty()) environment.push_back("DISPLAY=" + display);
  environment.push_back("ASAN_OPTIONS=detect_leaks=0");
  return environment;
}

}  // namespace

WindowGame::WindowGame() {
  std::string pattern = (std::filesystem::temp_directory_path() / "noughts-window-XXXXXX").string();
  folder_ = mkdtemp(pattern.data());
  std::filesystem::copy_file(NOUGHTS_WINDOW_BINARY, folder_ / "noughts-window");
}

WindowGame::~WindowGame() {
  if (Running()) {
    kill(pid_, SIGKILL);
    WaitForExit(10s);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

bool WindowGame::Start(const std::string& display) {
  std::vector<std::string> environment = ProgramEnvironment(display);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = (folder_ / "noughts-window").string();
  std::string errors = (folder_ / kErrorFile).string();
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that was killed
    int in = open("/dev/null", O_RDONLY);
    int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, STDIN_FILENO);
    dup2(err, STDERR_FILENO);
    char* argv[] = {program.data(), nullptr};
    execve(program.c_str(), argv, envp.data());
    _exit(127);
  }
  return pid_ > 0;
}

std::optional<int> WindowGame::WaitForExit(std::chrono::milliseconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  while (!exitCode_ && pid_ > 0) {
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } else if (std::chrono::steady_clock::now() >= until) {
      break;
    } else {
      std::this_thread::sleep_for(10ms);
    }
  }
  return exitCode_;
}

bool WindowGame::Running() {
  return pid_ > 0 && !WaitForExit(0ms);
}

bool WindowGame::Suspend() {
  if (!Running() || kill(pid_, SIGSTOP) != 0) return false;
  int status = 0;
  if (waitpid(pid_, &status, WUNTRACED) != pid_) return false;
  if (WIFSTOPPED(status)) return true;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

void WindowGame::Signal(int signal) {
  if (Running()) kill(pid_, signal);
}

void WindowGame::Resume() {
  kill(pid_, SIGCONT);
}

std::chrono::milliseconds WindowGame::CpuTime() const {
  // Fields 14 and 15 of /proc/PID/stat, user and system time in clock ticks.
  std::istringstream fields = StatFieldsAfterName("/proc/" + std::to_string(pid_) + "/stat");
  std::string field;
  for (int skipped = 3; skipped <= 13; ++skipped) fields >> field;
  long long userTicks = 0, systemTicks = 0;
  fields >> userTicks >> systemTicks;
  return std::chrono::milliseconds((userTicks + systemTicks) * 1000 / sysconf(_SC_CLK_TCK));
}

bool WindowGame::WaitUntilTheGameSleeps(std::chrono::milliseconds timeout) const {
  // One look alone may catch a thread that waits a moment for a lock between
  // steps of its play; half a second of looks cannot.
  constexpr int kLooksInARow = 25;
  int sleepingLooks = 0;
  return WaitUntil(
      [&] {
        sleepingLooks = ThreadState(pid_, "ProgramThread") == 'S' ? sleepingLooks + 1 : 0;
        return sleepingLooks >= kLooksInARow;
      },
      timeout);
}

std::string WindowGame::ErrorOutput() const {
  std::ifstream in(folder_ / kErrorFile);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace noughts::testing
