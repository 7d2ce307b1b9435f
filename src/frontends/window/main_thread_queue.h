// Work that must run on the main thread (SDL's window calls and message
// boxes), handed over from the program thread, which waits for it to be done.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace noughts {

class MainThreadQueue {
 public:
  // `wake`, called on the caller's thread, rouses the main thread when a
  // task is waiting (it may be asleep on its window events).
  explicit MainThreadQueue(std::function<void()> wake = [] {}) : wake_(std::move(wake)) {}

  // Any thread but the main one. Runs `task` on the main thread and returns
  // true once it has run; returns false without running it when the queue
  // is closed, before or while waiting.
  bool RunAndWait(std::function<void()> task);

  // How many callers wait for their task to run.
  size_t Waiting();

  // Main thread: runs the tasks waiting now.
  void RunPending();
  // Main thread, when it stops serving: drops waiting and later tasks and
  // releases their callers.
  void Close();

 private:
  struct Request {
    std::function<void()> task;
    bool finished = false;
    bool ran = false;
  };

  std::function<void()> wake_;
  std::mutex mutex_;
  std::condition_variable finished_;
  std::deque<Request*> waiting_;
  bool closed_ = false;
};

}  // namespace noughts
