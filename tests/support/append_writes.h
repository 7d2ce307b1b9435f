// Stands in for the game's writes to files open for appending, in this test
// binary only: a test can slow them down, or make one reach the file only in
// part, as a loaded or full disk would.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace noughts::testing {

// What happens to one append: given the descriptor and the bytes, returns
// what write() would. PlainAppend writes them as the game would.
using AppendWrite = std::function<ssize_t(int fd, const void* bytes, size_t size)>;
ssize_t PlainAppend(int fd, const void* bytes, size_t size);

// Routes every append through `write` while it lives (a forked child may
// keep one for good). Not for threads running at the same time.
class ScopedAppendWrites {
 public:
  explicit ScopedAppendWrites(AppendWrite write);
  ~ScopedAppendWrites();
  ScopedAppendWrites(const ScopedAppendWrites&) = delete;
  ScopedAppendWrites& operator=(const ScopedAppendWrites&) = delete;

 private:
  AppendWrite previous_;
};

}  // namespace noughts::testing
