/*
 * Guards a bounded first-in, first-out queue with one mutex and lets WaitPop sleep on ready_ until
 * a key or a Wake.
 */
#include "platform/key_ring.h"

namespace noughts {

bool KeyRing::Push(Key key) {
  {
    std::lock_guard lock(mutex_);
    if (keys_.size() >= kCapacity) return false;
    keys_.push_back(key);
  }
  ready_.notify_all();
  return true;
}

std::optional<Key> KeyRing::TryPop() {
  std::lock_guard lock(mutex_);
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

std::optional<Key> KeyRing::WaitPop() {
  std::unique_lock lock(mutex_);
  ready_.wait(lock, [this] { return !keys_.empty() || woken_; });
  // woken_ stays set until a wait takes it, so a Wake that comes before WaitPop is not lost. It
  // ends one wait only, even one that returns a key.
  woken_ = false;
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyRing::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  ready_.notify_all();
}

void KeyRing::Clear() {
  std::lock_guard lock(mutex_);
  keys_.clear();
}

size_t KeyRing::Size() const {
  std::lock_guard lock(mutex_);
  return keys_.size();
}

}  // namespace noughts
