#include "shell/scored_pick.h"

#include <algorithm>
#include <limits>

namespace noughts {
namespace {

bool IsEmpty(const GameState& s, int cell) {
  return s.shownCells[cell] == kShownEmpty;
}

int64_t BestEmptyScore(const GameState& s, const CellScores& scores) {
  int64_t best = std::numeric_limits<int64_t>::min();
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (IsEmpty(s, cell)) best = std::max(best, scores[cell]);
  }
  return best;
}

// The deciding pass: the qualifying cells are exactly the empty cells of the
// best empty score.
void DecidingPass(GameState& s, Platform& platform, const CellScores& scores, int64_t best) {
  auto qualifies = [&](int cell) { return IsEmpty(s, cell) && scores[cell] == best; };
  s.randomPick = platform.DrawRandom(9);
  int start = s.randomPick - 1;
  if (!IsEmpty(s, start)) start = 0;
  for (int cell = start; cell < kCellCount; ++cell) {
    if (qualifies(cell)) {
      s.moveLetter = std::string(1, CellLetterOf(cell));
      return;
    }
  }
  s.randomPick = platform.DrawRandom(4);
  for (const char* letter = kScanOrders[s.randomPick - 1]; *letter != '\0'; ++letter) {
    if (qualifies(CellIndex(*letter))) {
      s.moveLetter = std::string(1, *letter);
      return;
    }
  }
}

}  // namespace

uint32_t LowSeedByteAfterDraws(uint32_t lowByte, uint64_t draws) {
  // The step b -> b*253+195 (mod 256) has period 256.
  for (uint64_t i = 0; i < draws % 256; ++i) lowByte = (lowByte * 253 + 195) & 0xFF;
  return lowByte;
}

void ScoredCellPick(GameState& s, Platform& platform, char ownMark) {
  PlayerFields player = FieldsOf(s, ownMark);
  const CellScores& scores = player.cellScores;
  int64_t highest = 0;
  for (int64_t score : scores) highest = std::max(highest, score);
  int64_t best = BestEmptyScore(s, scores);

  // highest >= best, so the difference fits in 64 unsigned bits.
  uint64_t emptyPasses = static_cast<uint64_t>(highest) - static_cast<uint64_t>(best);
  RandomGenerator& random = platform.random();
  uint32_t low = LowSeedByteAfterDraws(random.seed() & 0xFF, emptyPasses * 2);
  random.set_seed((random.seed() & ~0xFFu) | low);

  // The threshold ends one below the best empty score; it cannot go lower.
  player.scoreThreshold = best == std::numeric_limits<int64_t>::min() ? best : best - 1;
  DecidingPass(s, platform, scores, best);
}

}  // namespace noughts
