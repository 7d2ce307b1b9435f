// Waiting in tests for something to be seen, however slow the machine is.
#pragma once

#include <chrono>
#include <thread>

namespace noughts::testing {

// Checks `condition` every `pause` until it holds or `timeout` has passed, and
// returns whether it held. It is checked at least once.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds pause = std::chrono::milliseconds(20)) {
  auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(pause);
  }
}

}  // namespace noughts::testing
