// The close-signal watch, in child processes of their own: it blocks signals
// for the whole process, and its quick end ends it.
#include "frontends/process/close_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "support/child_process.h"

namespace noughts::testing {
namespace {

CloseSignalWatch::Actions QuietActions(std::atomic<int>& closes) {
  return {.close = [&closes] { ++closes; },
          .finishWork = [] { return false; },
          .endNow = [](int) { _exit(99); }};
}

TEST(CloseSignalWatchTest, SignalThatComesAsTheProgramEndsIsNotLost) {
  // The program's last steps run while the watch may not have looked at the
  // signal yet; many rounds give every order of the two a chance.
  std::string report = OutputOfChild([] {
    std::string stops;
    for (int round = 0; round < 200; ++round) {
      std::atomic<int> closes = 0;
      CloseSignalWatch watch;
      watch.Start(QuietActions(closes));
      kill(getpid(), SIGTERM);
      stops += std::to_string(watch.Stop()) + " ";
    }
    return stops;
  });
  std::string expected;
  for (int round = 0; round < 200; ++round) expected += std::to_string(SIGTERM) + " ";
  EXPECT_EQ(report, expected);
}

TEST(CloseSignalWatchTest, SignalBeforeTheStartClosesOnceStarted) {
  std::string report = OutputOfChild([] {
    std::atomic<int> closes = 0;
    CloseSignalWatch watch;
    kill(getpid(), SIGINT);  // blocked: it waits
    std::string before = std::to_string(closes.load());
    watch.Start(QuietActions(closes));
    while (closes == 0) usleep(1000);
    return before + " " + std::to_string(closes.load()) + " " + std::to_string(watch.Stop());
  });
  EXPECT_EQ(report, "0 1 " + std::to_string(SIGINT));
}

TEST(CloseSignalWatchTest, WithoutASignalStopGivesZero) {
  std::string report = OutputOfChild([] {
    std::atomic<int> closes = 0;
    CloseSignalWatch watch;
    watch.Start(QuietActions(closes));
    return std::to_string(watch.Stop()) + " " + std::to_string(closes.load());
  });
  EXPECT_EQ(report, "0 0");
}

}  // namespace
}  // namespace noughts::testing
