/*
 * Runs an Xvfb child process and learns its display number through a pipe. The constructor finds
 * the program on PATH, forks, and blocks until the number has arrived, the pipe has closed or the
 * wait has timed out. The destructor stops the child and reaps it, so no zombie is left.
 */
#include "frontends/window/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace noughts::testing {
namespace {

constexpr int kStartTimeoutMs = 60000;

std::string FindInPath(const std::string& program) {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(path, folder, ':')) {
    std::filesystem::path candidate = std::filesystem::path(folder) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// Reads the display number Xvfb writes once it accepts connections.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  pollfd watch{fd, POLLIN, 0};
  while (poll(&watch, 1, kStartTimeoutMs) > 0) {
    char c;
    if (read(fd, &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  return number;
}

}  // namespace

bool VirtualDisplay::XvfbInstalled() {
  return !FindInPath("Xvfb").empty();
}

VirtualDisplay::VirtualDisplay() {
  std::string xvfb = FindInPath("Xvfb");
  int pipeEnds[2];
  if (xvfb.empty() || pipe(pipeEnds) != 0) return;
  // The child inherits this descriptor through exec, as pipe() does not set close-on-exec, and
  // gets its number as text.
  std::string fd = std::to_string(pipeEnds[1]);
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that was killed
    close(pipeEnds[0]);
    int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24",
          "-nolisten", "tcp", static_cast<char*>(nullptr));
    // Reached only when exec fails; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  // The parent must drop its own write end, or a child that died early would leave the read
  // waiting for the full timeout instead of seeing the end of the pipe.
  close(pipeEnds[1]);
  std::string number = pid_ > 0 ? ReadDisplayNumber(pipeEnds[0]) : "";
  close(pipeEnds[0]);
  if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace noughts::testing
