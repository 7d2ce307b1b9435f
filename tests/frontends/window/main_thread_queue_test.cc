#include "frontends/window/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace noughts {
namespace {

TEST(MainThreadQueueTest, TaskRunsOnTheServingThreadAndCallerWaitsForIt) {
  MainThreadQueue queue;
  std::thread::id ranOn;
  std::atomic<bool> returned{false};
  bool ran = false;
  std::thread caller([&] {
    ran = queue.RunAndWait([&] { ranOn = std::this_thread::get_id(); });
    returned = true;
  });
  while (!returned) queue.RunPending();
  caller.join();
  EXPECT_TRUE(ran);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(MainThreadQueueTest, CloseReleasesAWaitingCallerWithoutRunningItsTask) {
  MainThreadQueue queue;
  std::atomic<bool> taskRan{false};
  bool result = true;
  std::thread caller([&] { result = queue.RunAndWait([&] { taskRan = true; }); });
  while (queue.Waiting() == 0) std::this_thread::yield();
  queue.Close();
  caller.join();
  queue.RunPending();
  EXPECT_FALSE(result);
  EXPECT_FALSE(taskRan);
}

TEST(MainThreadQueueTest, AfterCloseTasksAreRefusedAtOnce) {
  MainThreadQueue queue;
  queue.Close();
  bool taskRan = false;
  EXPECT_FALSE(queue.RunAndWait([&] { taskRan = true; }));
  EXPECT_FALSE(taskRan);
}

TEST(MainThreadQueueTest, AWaitingTaskWakesTheMainThreadFirst) {
  // The main thread sleeps on window events until woken: each task must wake
  // it, and be waiting by then.
  std::atomic<int> wakes{0};
  std::atomic<size_t> waitingAtWake{0};
  MainThreadQueue* queueSeen = nullptr;
  MainThreadQueue queue([&] {
    // Recorded before the wake is counted: the test reads it once it sees the wake.
    waitingAtWake = queueSeen->Waiting();
    ++wakes;
  });
  queueSeen = &queue;
  for (int task = 1; task <= 2; ++task) {
    std::thread caller([&] { queue.RunAndWait([] {}); });
    while (wakes < task) std::this_thread::yield();
    EXPECT_EQ(waitingAtWake, 1u);
    queue.RunPending();
    caller.join();
  }
  EXPECT_EQ(wakes, 2);
}

}  // namespace
}  // namespace noughts
