#include "platform/random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <ostream>
#include <vector>

#include "platform/platform.h"
#include "platform/scripted_frontend.h"

namespace noughts {
namespace {

constexpr float kNoonClock = 43200.109375f;
constexpr uint32_t kMultiplier = 16598013;
constexpr uint32_t kIncrement = 12820163;
constexpr uint32_t kSeedMask = 0xFFFFFF;

// A clock value whose reseeding sets bits 8..23 of the seed to `bits`: the
// upper word of its double is 0x40F0xxxx (a value near 65536), and reseeding
// folds that word's two halves together.
float ClockGivingSeedBits(uint16_t bits) {
  uint32_t upper = 0x40F00000u | static_cast<uint16_t>(bits ^ 0x40F0u);
  double x = std::bit_cast<double>(static_cast<uint64_t>(upper) << 32);
  float clock = static_cast<float>(x);
  EXPECT_EQ(static_cast<double>(clock), x);
  return clock;
}

// The seed from which one step leads to `seed`.
uint32_t SeedBefore(uint32_t seed) {
  uint32_t inverse = kMultiplier;  // Newton: each pass doubles the correct low bits
  for (int i = 0; i < 5; ++i) inverse *= 2 - kMultiplier * inverse;
  return (inverse * (seed - kIncrement)) & kSeedMask;
}

// A generator and clock value for which the next draw ends on `seed`.
float PrepareDrawEndingOn(RandomGenerator& generator, uint32_t seed) {
  uint32_t before = SeedBefore(seed);
  generator.set_seed(before);
  return ClockGivingSeedBits(static_cast<uint16_t>(before >> 8));
}

TEST(RandomTest, FirstDrawAtNoonFromTheStartSeed) {
  RandomGenerator generator;
  ASSERT_EQ(generator.seed(), 327680u);
  generator.SeedRandom(kNoonClock);
  EXPECT_EQ(generator.seed() & 0xFF, 0u);
  float r = generator.NextRandom();
  EXPECT_FLOAT_EQ(r, 0.8161127f);
  EXPECT_FLOAT_EQ(r * 9.0f, 7.345014f);

  RandomGenerator fresh;
  EXPECT_EQ(DrawFromClock(fresh, kNoonClock, 9), 8);
}

struct DrawSequence {
  float k;
  std::vector<int> draws;
};
void PrintTo(const DrawSequence& s, std::ostream* os) {
  *os << "k=" << s.k;
}

class RandomSequenceTest : public ::testing::TestWithParam<DrawSequence> {};

// Eight draws within one clock step differ, because the low byte of the seed
// survives each reseeding and moves on at every step; the seeds do not depend on k.
TEST_P(RandomSequenceTest, EightDrawsAtOneClockValue) {
  const std::vector<uint32_t> lowBytesBefore = {0, 195, 122, 85, 196, 119, 94, 169};
  RandomGenerator generator;
  std::vector<int> draws;
  for (uint32_t lowByte : lowBytesBefore) {
    EXPECT_EQ(generator.seed() & 0xFF, lowByte) << "before draw " << draws.size() + 1;
    draws.push_back(DrawFromClock(generator, kNoonClock, GetParam().k));
  }
  EXPECT_EQ(draws, GetParam().draws);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RandomSequenceTest,
                         ::testing::Values(DrawSequence{9, {8, 7, 5, 9, 7, 5, 8, 1}},
                                           DrawSequence{4, {4, 3, 3, 4, 3, 3, 4, 1}},
                                           DrawSequence{10, {9, 8, 6, 10, 8, 6, 9, 1}}),
                         [](const auto& info) {
                           return "K" + std::to_string(static_cast<int>(info.param.k));
                         });

TEST(RandomTest, LowByteRunsThroughAll256ValuesBeforeRepeating) {
  RandomGenerator generator;
  std::vector<bool> seen(256, false);
  for (int i = 0; i < 256; ++i) {
    uint32_t lowByte = generator.seed() & 0xFF;
    ASSERT_FALSE(seen[lowByte]) << "step " << i;
    seen[lowByte] = true;
    DrawFromClock(generator, kNoonClock, 9);
  }
  EXPECT_EQ(generator.seed() & 0xFF, 0u);
}

TEST(RandomTest, HighestSeedGivesKAndSeedZeroGivesOne) {
  for (float k : {4.0f, 5.0f, 8.0f, 9.0f, 10.0f}) {
    SCOPED_TRACE(k);
    RandomGenerator generator;
    float clock = PrepareDrawEndingOn(generator, kSeedMask);
    EXPECT_EQ(DrawFromClock(generator, clock, k), static_cast<int>(k));
    EXPECT_EQ(generator.seed(), kSeedMask);

    clock = PrepareDrawEndingOn(generator, 0);
    EXPECT_EQ(DrawFromClock(generator, clock, k), 1);
    EXPECT_EQ(generator.seed(), 0u);
  }
}

// With k = 10 exactly two seeds give a product just below a whole number that
// single precision rounds up to it: 11744051 (6.99999988) and 15099494
// (8.99999976). In double precision they would draw 7 and 9.
TEST(RandomTest, ProductIsRoundedToSinglePrecisionBeforeTheFloor) {
  struct Case {
    uint32_t seed;
    int draw;
  };
  const Case cases[] = {
      {11744050, 7}, {11744051, 8}, {11744052, 8}, {15099493, 9}, {15099494, 10}, {15099495, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    RandomGenerator generator;
    float clock = PrepareDrawEndingOn(generator, c.seed);
    EXPECT_EQ(DrawFromClock(generator, clock, 10), c.draw);
    EXPECT_EQ(generator.seed(), c.seed);
  }
}

TEST(RandomTest, ReseedingKeepsLowByteAndMidnightClearsTheRest) {
  RandomGenerator generator;
  generator.set_seed(kSeedMask);
  generator.SeedRandom(0.0);
  EXPECT_EQ(generator.seed(), 0xFFu);

  generator.set_seed(0xABCDEF);
  generator.SeedRandom(ClockGivingSeedBits(0x1234));
  EXPECT_EQ(generator.seed(), 0x1234EFu);
}

struct ClockCase {
  int64_t milliseconds;
  double ticks;  // whole steps of 1/18.2 s
};

TEST(RandomTest, ClockMovesInStepsOf1Over18Point2Seconds) {
  const ClockCase cases[] = {
      {0, 0},
      {27, 0},
      {28, 1},
      {54, 1},
      {82, 1},
      {83, 2},
      {1000, 18},
      {7500, 136},  // 136.5 ticks: halves go to even
      {43200109, 786242},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.milliseconds);
    EXPECT_EQ(ClockValueFromMilliseconds(c.milliseconds), static_cast<float>(c.ticks / 18.2));
  }
  EXPECT_EQ(ClockValueFromMilliseconds(43200109), kNoonClock);
}

TEST(RandomTest, PlatformDrawsFromTheFrontendClockAndRestartResetsTheSeed) {
  ScriptedFrontend frontend;
  frontend.SetClockMilliseconds(43200109);
  Platform platform(frontend, ::testing::TempDir());
  EXPECT_EQ(platform.DrawRandom(9), 8);
  EXPECT_EQ(platform.DrawRandom(9), 7);
  EXPECT_NE(platform.random().seed(), RandomGenerator::kStartSeed);

  platform.RestartProgram();
  EXPECT_EQ(platform.random().seed(), RandomGenerator::kStartSeed);
  EXPECT_EQ(platform.DrawRandom(9), 8);
}

}  // namespace
}  // namespace noughts
