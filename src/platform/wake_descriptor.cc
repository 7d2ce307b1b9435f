/*
 * Adds up wakes in an eventfd counter, and the descriptor is readable while that counter is above
 * zero.
 */
#include "platform/wake_descriptor.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace noughts {

WakeDescriptor::WakeDescriptor() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("cannot create the event descriptor");
}

WakeDescriptor::~WakeDescriptor() {
  close(fd_);
}

void WakeDescriptor::Wake() {
  uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(fd_, &one, sizeof one);
}

void WakeDescriptor::Drain() {
  uint64_t count;
  // One read takes the whole count and zeroes it; with none pending it fails at once instead of
  // blocking.
  [[maybe_unused]] ssize_t taken = read(fd_, &count, sizeof count);
}

}  // namespace noughts
