#include "platform/key_hand_over.h"

namespace noughts {
namespace {

// Far more than an answer holds (255 characters) or anyone pastes; only bounds
// the memory a runaway input could take.
constexpr size_t kMaxHeldKeys = 1 << 16;

}  // namespace

bool KeyHandOver::Take(Key key, KeyRing& ring) {
  if (answerOpen_ || !held_.empty()) {
    if (held_.size() < kMaxHeldKeys) held_.push_back(key);
    return HandOver(ring);
  }
  return ring.Push(key);
}

bool KeyHandOver::HandOver(KeyRing& ring) {
  bool moved = false;
  while (!held_.empty() && ring.Push(held_.front())) {
    held_.pop_front();
    moved = true;
  }
  return moved;
}

}  // namespace noughts
