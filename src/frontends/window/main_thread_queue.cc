/*
 * Hands a task from a calling thread to the main one: the caller queues a pointer to a request on
 * its own stack, then sleeps until RunPending or Close marks it finished.
 */
#include "frontends/window/main_thread_queue.h"

namespace noughts {

bool MainThreadQueue::RunAndWait(std::function<void()> task) {
  Request request{std::move(task)};
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    waiting_.push_back(&request);
  }
  wake_();
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return request.finished; });
  return request.ran;
}

size_t MainThreadQueue::Waiting() {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

void MainThreadQueue::RunPending() {
  std::unique_lock lock(mutex_);
  while (!waiting_.empty()) {
    Request* request = waiting_.front();
    waiting_.pop_front();
    // Unlocked while the task runs, so that other threads can queue theirs or call Waiting
    // meanwhile.
    lock.unlock();
    request->task();
    lock.lock();
    request->ran = true;
    request->finished = true;
    finished_.notify_all();
  }
}

void MainThreadQueue::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  for (Request* request : waiting_) request->finished = true;
  waiting_.clear();
  finished_.notify_all();
}

}  // namespace noughts
