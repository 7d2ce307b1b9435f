/*
 * Checks the queue that carries typed keys to the game: its order, its limit of fifteen keys, and
 * its blocking wait. The single-threaded tests fill the ring and empty it with calls that do not
 * block; the last two let a second thread end a wait, once with a key and once with a bare wake.
 */
#include "platform/key_ring.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace noughts {
namespace {

std::vector<Key> Drain(KeyRing& ring) {
  std::vector<Key> keys;
  while (auto key = ring.TryPop()) keys.push_back(*key);
  return keys;
}

TEST(KeyRingTest, HoldsFifteenKeysInOrderAndDropsTheRest) {
  KeyRing ring;
  std::vector<Key> accepted;
  // Of the 20 keys 'a' to 't', the first fifteen go in, so the last one kept is 'a' + 14, which is
  // 'o'.
  for (Key key = 'a'; key < 'a' + 20; ++key) {
    if (ring.Push(key)) accepted.push_back(key);
  }
  ASSERT_EQ(accepted.size(), KeyRing::kCapacity);
  EXPECT_EQ(accepted.back(), 'a' + 14);
  EXPECT_EQ(ring.Size(), 15u);
  EXPECT_EQ(Drain(ring), accepted);
}

TEST(KeyRingTest, TakingAKeyMakesRoomForOneMore) {
  KeyRing ring;
  for (int i = 0; i < 15; ++i) ring.Push('0');
  ASSERT_FALSE(ring.Push('x'));
  ring.TryPop();
  EXPECT_TRUE(ring.Push('y'));
  EXPECT_FALSE(ring.Push('z'));
  std::vector<Key> keys = Drain(ring);
  EXPECT_EQ(keys.back(), 'y');
}

TEST(KeyRingTest, KeysWithoutCharacterAndHighBytesPassThrough) {
  KeyRing ring;
  for (Key key : {kKeyNoCharacter, 0, 255, kKeyEnter}) ring.Push(key);
  EXPECT_EQ(Drain(ring), (std::vector<Key>{kKeyNoCharacter, 0, 255, kKeyEnter}));
}

TEST(KeyRingTest, ClearEmptiesTheRing) {
  KeyRing ring;
  ring.Push('a');
  ring.Push('b');
  ring.Clear();
  EXPECT_EQ(ring.Size(), 0u);
  EXPECT_FALSE(ring.TryPop().has_value());
}

TEST(KeyRingTest, WaitPopReturnsAKeyPushedFromAnotherThread) {
  KeyRing ring;
  std::thread typist([&ring] { ring.Push('q'); });
  std::optional<Key> key = ring.WaitPop();
  typist.join();
  EXPECT_EQ(key, std::optional<Key>('q'));
}

TEST(KeyRingTest, WakeEndsAWaitWithoutAKey) {
  KeyRing ring;
  // The wake may come before the wait begins. It has to be remembered until then, or WaitPop would
  // block for good.
  std::thread closer([&ring] { ring.Wake(); });
  std::optional<Key> key = ring.WaitPop();
  closer.join();
  EXPECT_FALSE(key.has_value());

  // The wake is used up: the next wait takes the next key.
  ring.Push('k');
  EXPECT_EQ(ring.WaitPop(), std::optional<Key>('k'));
}

}  // namespace
}  // namespace noughts
