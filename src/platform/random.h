// The clock and the random generator behind every chance decision of the game.
// Their arithmetic is fixed, since the values drawn follow from it.
#pragma once

#include <cstdint>

namespace noughts {

// The time of day in steps of 1/18.2 s, rounded to single precision.
// `milliseconds` is the local time of day, 0 <= ms < 86400000.
float ClockValueFromMilliseconds(int64_t milliseconds);

class RandomGenerator {
 public:
  static constexpr uint32_t kStartSeed = 327680;

  // Replaces bits 8..23 of the seed from the bit pattern of x; bits 0..7 stay.
  void SeedRandom(double x);
  // Advances the seed one step; returns seed / 2^24 (exact in single precision).
  float NextRandom();
  void Reset() { seed_ = kStartSeed; }

  uint32_t seed() const { return seed_; }
  void set_seed(uint32_t seed) { seed_ = seed & 0xFFFFFF; }

 private:
  uint32_t seed_ = kStartSeed;  // 24 bits
};

// One draw of 1..k from a clock value, as the game makes it.
int16_t DrawFromClock(RandomGenerator& generator, float clockValue, float k);

}  // namespace noughts
