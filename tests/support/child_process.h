// Runs part of a test in a forked child, for what must not touch the test
// process itself (resource limits, signals, a second game at the same time),
// and hands back what it reports.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace noughts::testing {

// A child process started by StartChild, with the read end of its report.
struct RunningChild {
  pid_t pid = -1;
  int report = -1;
};

// Starts `body` in a child process, which hands back the text it returns.
// The child ends with _exit, so nothing of the test process runs twice.
template <typename Body>
RunningChild StartChild(Body body) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) {
    ADD_FAILURE() << "pipe";
    return {};
  }
  pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << "fork";
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return {};
  }
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string output = body();
    for (size_t sent = 0; sent < output.size();) {
      ssize_t n = ::write(pipeEnds[1], output.data() + sent, output.size() - sent);
      if (n <= 0) ::_exit(2);
      sent += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  return {child, pipeEnds[0]};
}

// Waits for the child's end and returns its text; a child that does not end
// with exit code 0 fails the test.
inline std::string OutputOf(RunningChild child) {
  if (child.pid < 0) return {};
  std::string output;
  char buffer[4096];
  // Read to the end before waiting, so a long report cannot block the child.
  for (ssize_t n; (n = ::read(child.report, buffer, sizeof buffer)) != 0;) {
    if (n > 0) output.append(buffer, static_cast<size_t>(n));
    if (n < 0 && errno != EINTR) break;
  }
  ::close(child.report);
  int status = 0;
  EXPECT_EQ(::waitpid(child.pid, &status, 0), child.pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  return output;
}

// Runs `body` in a child process and returns the text it returned.
template <typename Body>
std::string OutputOfChild(Body body) {
  return OutputOf(StartChild(body));
}

}  // namespace noughts::testing
