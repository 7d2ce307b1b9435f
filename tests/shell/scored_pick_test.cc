#include "shell/scored_pick.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "platform/scripted_frontend.h"
#include "support/draw_setting.h"

namespace noughts {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// The four fallback scan orders as the rules list them, numbered 1 to 4 by the
// draw; written out here so that a changed order in the game shows.
const char* const kRuleScanOrders[4] = {"ABCDEFGHI", "IHGFEDCBA", "EBHIAFDGC", "EDFCGHBAI"};

// The pick as its passes run one by one: the reference for ordinary scores.
void PlainScoredCellPick(GameState& s, Platform& platform, char mark) {
  PlayerFields player = FieldsOf(s, mark);
  player.scoreThreshold = 0;
  for (int64_t score : player.cellScores) {
    if (score > player.scoreThreshold) player.scoreThreshold = score;
  }
  player.scoreThreshold -= 1;
  auto qualifies = [&](int cell) {
    return player.cellScores[cell] > player.scoreThreshold && s.shownCells[cell] == ' ';
  };
  for (;;) {
    s.randomPick = platform.DrawRandom(9);
    int start = s.shownCells[s.randomPick - 1] == ' ' ? s.randomPick - 1 : 0;
    for (int cell = start; cell < kCellCount; ++cell) {
      if (qualifies(cell)) {
        s.moveLetter = std::string(1, CellLetterOf(cell));
        return;
      }
    }
    s.randomPick = platform.DrawRandom(4);
    for (const char* c = kRuleScanOrders[s.randomPick - 1]; *c; ++c) {
      if (qualifies(CellIndex(*c))) {
        s.moveLetter = std::string(1, *c);
        return;
      }
    }
    player.scoreThreshold -= 1;
  }
}

class ScoredPickTest : public ::testing::Test {
 protected:
  ScoredPickTest() { ResetGame(state_); }
  // Cells given as nine characters: ' ' empty, anything else taken.
  void SetBoard(const std::string& cells) {
    for (int i = 0; i < kCellCount; ++i) state_.shownCells[i] = cells[i];
  }
  void SetScores(std::array<int64_t, 9> scores) { state_.xCellScores = scores; }
  std::string Pick() {
    state_.moveLetter.clear();
    ScoredCellPick(state_, platform_, kMarkX);
    return state_.moveLetter;
  }
  // Draws made since the start, read from the seed's low byte (0 at start).
  uint64_t DrawsMade() {
    uint32_t low = platform_.random().seed() & 0xFF;
    for (uint64_t n = 0; n < 256; ++n) {
      if (LowSeedByteAfterDraws(0, n) == low) return n;
    }
    return 999;
  }

  GameState state_;
  ScriptedFrontend frontend_;
  Platform platform_{frontend_, "."};
};

TEST_F(ScoredPickTest, AllZeroScoresMakeOneStartCellDraw) {
  SetBoard("         ");
  SetScores({});
  std::string cell = Pick();
  EXPECT_EQ(DrawsMade(), 1u);
  EXPECT_EQ(state_.xScoreThreshold, -1);
  // The worked draw: clock value 43200.109375 from seed 327680 gives 8, cell H.
  EXPECT_EQ(cell, "H");
}

TEST_F(ScoredPickTest, DrawnCellTakenStartsScanAtA) {
  SetBoard("  X    X ");  // H is taken, and the first draw names H
  SetScores({});
  EXPECT_EQ(Pick(), "A");
  EXPECT_EQ(DrawsMade(), 1u);
}

TEST_F(ScoredPickTest, NegativeBestScoreNeedsThreeEmptyPasses) {
  SetBoard("X        ");
  SetScores({-1, -3, -3, -5, -9, -3, -4, -3, -3});  // A is taken
  std::string cell = Pick();
  EXPECT_EQ(state_.xScoreThreshold, -4);
  EXPECT_TRUE(cell == "B" || cell == "C" || cell == "F" || cell == "H" || cell == "I") << cell;
  uint64_t draws = DrawsMade();
  EXPECT_TRUE(draws == 7u || draws == 8u) << draws;  // six empty-pass draws, then one or two
}

TEST_F(ScoredPickTest, TakenCellWithHighScoreRaisesTheStartingThreshold) {
  SetBoard("X        ");
  SetScores({12, 5, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Pick(), "B");
  EXPECT_EQ(state_.xScoreThreshold, 4);
  uint64_t draws = DrawsMade();
  EXPECT_TRUE(draws == 15u || draws == 16u) << draws;  // seven empty passes
}

TEST_F(ScoredPickTest, SingleBestCellIsChosenWhateverTheDraws) {
  SetBoard("         ");
  SetScores({5, 0, 0, 0, 0, 0, 0, 0, 0});
  for (int64_t ms : {0, 1000, 43200109, 86399999}) {
    frontend_.SetClockMilliseconds(ms);
    EXPECT_EQ(Pick(), "A") << ms;
  }
}

// The best cells score 5 and every other cell 0; the draws are given.
struct DrawnPick {
  const char* best;
  const char* taken;
  int start;  // the start-cell draw, 1 to 9
  int order;  // the fallback draw, 1 to 4; 0 when none is made
  char expected;
};

class DrawnPickTest : public ScoredPickTest {
 protected:
  void Check(const DrawnPick& c) {
    std::string board(9, ' ');
    for (const char* cell = c.taken; *cell; ++cell) board[CellIndex(*cell)] = 'O';
    SetBoard(board);
    CellScores scores{};
    for (const char* cell = c.best; *cell; ++cell) scores[CellIndex(*cell)] = 5;
    SetScores(scores);
    testing::DrawSetting setting = c.order == 0
                                       ? testing::SettingForDraws({{9, c.start}})
                                       : testing::SettingForDraws({{9, c.start}, {4, c.order}});
    ASSERT_GE(setting.ms, 0);
    setting.ApplyTo(frontend_, platform_);
    std::string context = std::string("best ") + c.best + ", taken " + c.taken + ", draws " +
                          std::to_string(c.start) + " " + std::to_string(c.order);
    EXPECT_EQ(Pick(), std::string(1, c.expected)) << context;
    EXPECT_EQ(platform_.random().seed() & 0xFF,
              LowSeedByteAfterDraws(setting.lowByte, c.order == 0 ? 1 : 2))
        << context;
    EXPECT_EQ(state_.randomPick, c.order == 0 ? c.start : c.order) << context;
  }
};

TEST_F(DrawnPickTest, StartCellAndForwardScan) {
  const DrawnPick cases[] = {
      // Equal scores everywhere: the drawn cell itself, each number its letter.
      {"", "", 1, 0, 'A'},
      {"", "", 2, 0, 'B'},
      {"", "", 3, 0, 'C'},
      {"", "", 4, 0, 'D'},
      {"", "", 5, 0, 'E'},
      {"", "", 6, 0, 'F'},
      {"", "", 7, 0, 'G'},
      {"", "", 8, 0, 'H'},
      {"", "", 9, 0, 'I'},
      // A taken start cell: the scan runs from A.
      {"CG", "E", 5, 0, 'C'},
      {"", "ABCE", 5, 0, 'D'},
      // The forward scan runs from the start cell in letter order.
      {"BDH", "", 3, 0, 'D'},
      {"BDH", "", 4, 0, 'D'},
      {"BDH", "", 5, 0, 'H'},
      {"BDH", "", 1, 0, 'B'},
      {"AI", "", 2, 0, 'I'},
  };
  for (const DrawnPick& c : cases) Check(c);
}

// The fallback scan is made only when every best cell lies before the start
// cell, so I, which no start cell comes after, is never chosen by it; the
// other eight cells are pinned in each order by every pair of neighbours.
TEST_F(DrawnPickTest, EachFallbackOrderCellByCell) {
  for (int order = 1; order <= 4; ++order) {
    std::string cells = kRuleScanOrders[order - 1];
    cells.erase(cells.find('I'), 1);
    for (size_t i = 0; i + 1 < cells.size(); ++i) {
      const char pair[] = {cells[i], cells[i + 1], '\0'};
      int after = std::max(CellIndex(pair[0]), CellIndex(pair[1])) + 1;  // 0-based cell
      Check({pair, "", after + 1, order, pair[0]});
    }
  }
}

TEST_F(ScoredPickTest, FallbackOrderDecidesBetweenBestCellsBeforeTheStartCell) {
  SetBoard("         ");
  SetScores({5, 0, 5, 0, 0, 0, 0, 0, 0});
  // Find clock values whose start draw names E..I (past both best cells):
  // the fallback order then chooses A (orders 1, 3) or C (orders 2, 4).
  int checked = 0;
  for (int64_t ms = 0; ms < 2000000 && checked < 20; ms += 997) {
    frontend_.SetClockMilliseconds(ms);
    platform_.random().Reset();
    ScriptedFrontend probeFrontend;
    probeFrontend.SetClockMilliseconds(ms);
    Platform probe(probeFrontend, ".");
    int16_t start = probe.DrawRandom(9);
    if (start < 4) continue;
    int16_t order = probe.DrawRandom(4);
    std::string cell = Pick();
    EXPECT_EQ(cell, (order == 1 || order == 3) ? "A" : "C") << ms;
    EXPECT_EQ(DrawsMade(), 2u);
    ++checked;
  }
  EXPECT_EQ(checked, 20);
}

TEST_F(ScoredPickTest, ExtremeScoresNeitherHangNorOverflow) {
  struct Case {
    std::array<int64_t, 9> scores;
    const char* board;
    const char* expected;
    int64_t threshold;
  };
  const Case cases[] = {
      {{kMax, kMin, kMin, kMin, kMin, kMin, kMin, kMin, kMin}, "X        ", nullptr, kMin},
      {{kMin, kMin, kMin, kMin, kMin, kMin, kMin, kMin, kMax}, "        X", nullptr, kMin},
      {{kMax, kMax, 0, 0, 0, 0, 0, 0, kMax - 1}, "         ", nullptr, kMax - 1},
      {{kMax, kMin + 1, kMin, kMin, kMin, kMin, kMin, kMin, kMin}, "X        ", "B", kMin},
      {{0, 0, 0, 0, kMax, 0, 0, 0, 0}, "         ", "E", kMax - 1},
  };
  for (const Case& c : cases) {
    SetBoard(c.board);
    SetScores(c.scores);
    std::string cell = Pick();
    ASSERT_EQ(cell.size(), 1u);
    EXPECT_EQ(state_.shownCells[CellIndex(cell[0])], ' ');
    if (c.expected) {
      EXPECT_EQ(cell, c.expected);
    }
    EXPECT_EQ(state_.xScoreThreshold, c.threshold);
  }
}

TEST(ScoredPickEquivalenceTest, MatchesThePassesOneByOneOnOrdinaryScores) {
  std::mt19937_64 rng(20261217);
  std::uniform_int_distribution<int64_t> score(-40, 40);
  std::uniform_int_distribution<int64_t> clock(0, 86399999);
  std::uniform_int_distribution<uint32_t> seed(0, 0xFFFFFF);
  for (int trial = 0; trial < 5000; ++trial) {
    GameState state;
    ResetGame(state);
    int empty = 0;
    for (int cell = 0; cell < kCellCount; ++cell) {
      bool taken = rng() % 3 == 0;
      state.shownCells[cell] = taken ? 'O' : ' ';
      empty += taken ? 0 : 1;
      state.oCellScores[cell] = score(rng);
    }
    if (empty == 0) state.shownCells[rng() % 9] = ' ';
    int64_t ms = clock(rng);
    uint32_t startSeed = seed(rng);

    ScriptedFrontend fastFrontend, plainFrontend;
    fastFrontend.SetClockMilliseconds(ms);
    plainFrontend.SetClockMilliseconds(ms);
    Platform fast(fastFrontend, "."), plain(plainFrontend, ".");
    fast.random().set_seed(startSeed);
    plain.random().set_seed(startSeed);
    GameState fastState = state, plainState = state;
    ScoredCellPick(fastState, fast, kMarkO);
    PlainScoredCellPick(plainState, plain, kMarkO);

    ASSERT_EQ(fastState.moveLetter, plainState.moveLetter) << trial;
    ASSERT_EQ(fastState.oScoreThreshold, plainState.oScoreThreshold) << trial;
    ASSERT_EQ(fastState.randomPick, plainState.randomPick) << trial;
    ASSERT_EQ(fast.random().seed(), plain.random().seed()) << trial;
    ASSERT_EQ(fast.DrawRandom(9), plain.DrawRandom(9)) << trial;  // later draws agree
  }
}

TEST(LowSeedByteTest, StepsThroughAll256ValuesWithPeriod256) {
  std::array<bool, 256> seen{};
  for (uint64_t n = 0; n < 256; ++n) seen[LowSeedByteAfterDraws(0, n)] = true;
  for (bool s : seen) EXPECT_TRUE(s);
  EXPECT_EQ(LowSeedByteAfterDraws(0, 1), 195u);
  EXPECT_EQ(LowSeedByteAfterDraws(0, 2), 122u);
  EXPECT_EQ(LowSeedByteAfterDraws(17, 256 * 1000003 + 5), LowSeedByteAfterDraws(17, 5));
}

}  // namespace
}  // namespace noughts
