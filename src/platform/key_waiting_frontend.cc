/*
 * Blocks the game thread on changed_ until a key, a close or a timeout, with mutex_ guarding the
 * held keys in handOver_.
 */
#include "platform/key_waiting_frontend.h"

#include <chrono>

namespace noughts {

void KeyWaitingFrontend::WaitForKeys(Platform& platform) {
  std::unique_lock lock(mutex_);
  if (handOver_.HandOver(platform.keys())) return;
  waitingForKeys_ = true;
  GameGoesStill();
  // The wait releases mutex_, so the thread that brings keys can take it, push a key and call
  // KeysHandedOver.
  changed_.wait(lock, [&] { return platform.CloseRequested() || platform.keys().Size() > 0; });
  waitingForKeys_ = false;
}

void KeyWaitingFrontend::Sleep(double seconds, Platform& platform) {
  std::unique_lock lock(mutex_);
  // A typed key also notifies changed_, but only a close meets this condition, so typing does not
  // shorten a sleep.
  changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                    [&] { return platform.CloseRequested(); });
}

void KeyWaitingFrontend::AnswerStarted() {
  std::lock_guard lock(mutex_);
  handOver_.AnswerStarted();
}

void KeyWaitingFrontend::AnswerEnded(Platform& platform) {
  std::lock_guard lock(mutex_);
  handOver_.AnswerEnded(platform.keys());
}

void KeyWaitingFrontend::DropHeldKeys() {
  std::lock_guard lock(mutex_);
  handOver_.Drop();
  DropMoreKeys();
}

void KeyWaitingFrontend::KeysHandedOver() {
  // A key ends a wait; until the game waits again it is busy.
  waitingForKeys_ = false;
  changed_.notify_all();
}

}  // namespace noughts
