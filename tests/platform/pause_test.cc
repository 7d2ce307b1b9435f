/*
 * Checks that a requested pause holds a step, that a close breaks the hold with ProgramStop, and
 * that a step passes when no pause was asked for. The pause is requested before the step's thread
 * starts, or the step could slip through first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/platform.h"
#include "platform/scripted_frontend.h"

namespace noughts {
namespace {

class PauseTest : public ::testing::Test {
 protected:
  // Runs one end of step on a thread of its own, as the game thread would.
  void StartStep() {
    step_ = std::thread([this] {
      try {
        platform_.EndOfStep();
        passed_ = true;
      } catch (const ProgramStop&) {
        stopped_ = true;
      }
    });
  }
  ~PauseTest() override {
    if (step_.joinable()) step_.join();
  }

  ScriptedFrontend frontend_;
  Platform platform_{frontend_, "."};
  std::thread step_;
  std::atomic<bool> passed_{false};
  std::atomic<bool> stopped_{false};
};

TEST_F(PauseTest, PauseHoldsTheGameAtItsNextStepUntilItEnds) {
  platform_.RequestPause();
  StartStep();
  // A step that is not held gets 50 ms to set passed_. A slow thread start cannot make the check
  // below fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(passed_);
  platform_.EndPause();
  step_.join();
  EXPECT_TRUE(passed_);
  EXPECT_FALSE(platform_.Paused());
}

TEST_F(PauseTest, CloseDuringAPauseStopsTheGame) {
  platform_.RequestPause();
  StartStep();
  // The close may come before or after the step begins to wait; both orders must stop it.
  platform_.RequestClose();
  step_.join();
  EXPECT_TRUE(stopped_);
  EXPECT_FALSE(passed_);
}

TEST_F(PauseTest, WithoutAPauseAStepPassesAtOnce) {
  StartStep();
  step_.join();
  EXPECT_TRUE(passed_);
}

}  // namespace
}  // namespace noughts
