#include "support/append_writes.h"

#include <unistd.h>

#include <utility>

namespace noughts::testing {
namespace {

AppendWrite& CurrentAppendWrite() {
  static AppendWrite current;
  return current;
}

}  // namespace

ssize_t PlainAppend(int fd, const void* bytes, size_t size) {
  return ::write(fd, bytes, size);
}

ScopedAppendWrites::ScopedAppendWrites(AppendWrite write)
    : previous_(std::exchange(CurrentAppendWrite(), std::move(write))) {}

ScopedAppendWrites::~ScopedAppendWrites() {
  CurrentAppendWrite() = std::move(previous_);
}

}  // namespace noughts::testing

// The files' hook for appends: undefined in the game, defined here.
extern "C" ssize_t NoughtsAppendWriteForTests(int fd, const void* bytes, size_t size) {
  const auto& write = noughts::testing::CurrentAppendWrite();
  return write ? write(fd, bytes, size) : noughts::testing::PlainAppend(fd, bytes, size);
}
