// Typed keys on their way from a frontend to the key buffer, by one rule for
// every frontend: while an answer is read no key is lost, however many come
// at once (a paste, or keys typed while the game could not take them); keys
// typed while no answer is read (during the game's pauses) go to the key
// buffer and are dropped once it is full, as the 15-key limit asks.
//
// Not thread-safe: the frontend calls it under the lock that guards its wait
// for keys.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/key_ring.h"

namespace noughts {

class KeyHandOver {
 public:
  // Around the reading of one typed answer.
  void AnswerStarted() { answerOpen_ = true; }
  // Returns whether a held key reached the key buffer.
  bool AnswerEnded(KeyRing& ring) {
    answerOpen_ = false;
    return HandOver(ring);
  }
  // A key typed. While an answer is read it is held, and so is any key typed
  // while some are still held (to keep their order); held keys go to the key
  // buffer as it has room. Returns whether a key reached the key buffer.
  bool Take(Key key, KeyRing& ring);
  // Moves held keys into the key buffer while it has room; true if any moved.
  bool HandOver(KeyRing& ring);
  // The key buffer was emptied (end, restart): held keys go with it.
  void Drop() { held_.clear(); }

 private:
  bool answerOpen_ = false;
  std::deque<Key> held_;  // oldest first
};

}  // namespace noughts
