/*
 * Draws a number from the time of day: DrawFromClock reseeds the generator, steps it once and
 * scales the result.
 */
#include "platform/random.h"

#include <bit>
#include <cmath>

namespace noughts {

float ClockValueFromMilliseconds(int64_t milliseconds) {
  double seconds = static_cast<double>(milliseconds) / 1000.0;
  double ticks = std::nearbyint(seconds * 18.2);  // default rounding: halves to even
  return static_cast<float>(ticks / 18.2);
}

void RandomGenerator::SeedRandom(double x) {
  uint32_t t = static_cast<uint32_t>(std::bit_cast<uint64_t>(x) >> 32);
  t ^= t >> 16;
  // The low byte survives, so equal clock values can still give different draws.
  seed_ = (seed_ & 0xFFu) | ((t & 0xFFFFu) << 8);
}

float RandomGenerator::NextRandom() {
  seed_ = static_cast<uint32_t>((uint64_t{seed_} * 16598013u + 12820163u) & 0xFFFFFFu);
  return static_cast<float>(seed_) / 16777216.0f;
}

int16_t DrawFromClock(RandomGenerator& generator, float clockValue, float k) {
  generator.SeedRandom(static_cast<double>(clockValue));
  float r = generator.NextRandom();
  float p = r * k;  // rounded to single precision
  // r stays below 1, so the result stays within k: r = 0.5 and k = 9 give p = 4.5 and a draw of 5.
  return static_cast<int16_t>(std::floor(p) + 1);
}

}  // namespace noughts
