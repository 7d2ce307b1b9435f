// The key buffer between the frontend (which pushes typed keys) and the game
// (which takes them as the keys of its next answer). Holds at most 15 keys;
// further keys are dropped until the game takes some.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace noughts {

// A key as the line editor sees it: a byte 0..255 for a key that gives one
// character (Enter is 13, Backspace 8, Tab 9), or kKeyNoCharacter for keys such
// as arrows and function keys.
using Key = int;
inline constexpr Key kKeyEnter = 13;
inline constexpr Key kKeyBackspace = 8;
inline constexpr Key kKeyTab = 9;
inline constexpr Key kKeyEscape = 27;
inline constexpr Key kKeyNoCharacter = -1;

class KeyRing {
 public:
  static constexpr size_t kCapacity = 15;

  // Any thread. Returns false when the ring was full and the key was dropped.
  bool Push(Key key);
  std::optional<Key> TryPop();
  // Blocks until a key is waiting or Wake() is called; returns the key if any.
  std::optional<Key> WaitPop();
  // Wakes a WaitPop (a window close, for instance).
  void Wake();
  void Clear();
  size_t Size() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Key> keys_;
  bool woken_ = false;
};

}  // namespace noughts
