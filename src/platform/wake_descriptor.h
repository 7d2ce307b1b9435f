// A descriptor that other threads make readable to wake a thread asleep in
// poll(): a wake is never lost, however many come before the sleeper looks.
#pragma once

namespace noughts {

class WakeDescriptor {
 public:
  // Throws std::runtime_error when no descriptor can be had.
  WakeDescriptor();
  ~WakeDescriptor();
  WakeDescriptor(const WakeDescriptor&) = delete;
  WakeDescriptor& operator=(const WakeDescriptor&) = delete;

  // For poll(): readable from the first Wake until Drain.
  int fd() const { return fd_; }
  // Any thread.
  void Wake();
  // The woken thread: takes every wake so far.
  void Drain();

 private:
  int fd_;
};

}  // namespace noughts
