// What the frontends whose keys come from a thread of their own (the
// terminal's UI thread, the window's main thread) share: the game thread's
// wait for keys and its timed sleeps, both ended by a close, and the typed
// keys handed over by the rule of KeyHandOver.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/key_hand_over.h"
#include "platform/platform.h"

namespace noughts {

class KeyWaitingFrontend : public Frontend {
 public:
  // --- Game thread.
  // Hands over held keys, if any; otherwise tells the display that the game
  // is still (GameGoesStill) and sleeps until a key is typed or a close.
  void WaitForKeys(Platform& platform) override;
  void Sleep(double seconds, Platform& platform) override;
  void AnswerStarted() override;
  void AnswerEnded(Platform& platform) override;
  void DropHeldKeys() override;

  // --- Any thread. Whether the game sleeps until the next key; a key typed
  // makes it busy.
  bool GameWaitsForKeys() const { return waitingForKeys_; }

 protected:
  // On the game thread, under mutex_, just before it sleeps until a key: the
  // screen stands still now, for the display to show.
  virtual void GameGoesStill() = 0;
  // Under mutex_: a key typed for the game's questions. Returns whether a key
  // reached the key buffer; KeysHandedOver then ends the game's wait.
  bool TakeKey(Key key, Platform& platform) { return handOver_.Take(key, platform.keys()); }
  void KeysHandedOver();
  // Under mutex_: what DropHeldKeys drops besides the held keys.
  virtual void DropMoreKeys() {}

  mutable std::mutex mutex_;
  std::condition_variable changed_;  // a key, a close, or a frontend's own news

 private:
  KeyHandOver handOver_;
  std::atomic<bool> waitingForKeys_ = false;
};

}  // namespace noughts
