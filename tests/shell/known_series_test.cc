// Whole series of the computer players whose results were worked out apart
// from this code: the typed answers and a clock that never moves decide every
// draw, so the statistics rows and both learning files must match to the byte.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "support/game_fixture.h"
#include "support/json_reader.h"

namespace noughts::testing {
namespace {

const std::filesystem::path kSeriesDir = std::filesystem::path(NOUGHTS_FIXTURES_DIR) / "series";
const char* const kStoreNames[] = {kXStoreFileName, kOStoreFileName};

// One finished game as the fixtures list it: who moved first, the cells in
// play order and the result.
struct PlayedGame {
  std::string first;
  std::string moves;
  std::string result;
  bool operator==(const PlayedGame&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PlayedGame& game) {
  return out << game.first << " " << game.moves << " " << game.result;
}

class KnownSeriesTest : public GameFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  std::filesystem::path CaseDir() const { return kSeriesDir / GetParam(); }

  // Runs the phases as MainProgram does, noting each game as it ends.
  void RunNotingGames() {
    Phase phase = Phase::kStartUp;
    try {
      while (phase != Phase::kEnded) {
        Phase next = game_.RunPhase(phase);
        if (phase == Phase::kEndOfGame) played_.back().result = state().lastResult;
        if (next == Phase::kEndOfGame) played_.push_back(GameSoFar());
        phase = next;
        platform_.EndOfStep();
      }
    } catch (const ProgramStop&) {
    }
  }

  // The current game's cells from its histories: move 1 from the board after
  // it, moves 2 and on from moveHistory.
  PlayedGame GameSoFar() {
    const std::string& afterFirst = state().keyHistory[1];
    size_t firstCell = afterFirst.find_first_not_of(kKeyEmpty);
    PlayedGame game;
    game.first = std::string(1, afterFirst[firstCell]);
    game.moves = std::string(1, CellLetterOf(static_cast<int>(firstCell)));
    for (int64_t move = 2; move <= state().moveCount; ++move)
      game.moves += state().moveHistory[move];
    return game;
  }

  std::vector<PlayedGame> played_;
};

TEST_P(KnownSeriesTest, EndsWithTheKnownRowsAndLearningFiles) {
  ASSERT_TRUE(std::filesystem::is_directory(CaseDir()))
      << "the fixtures are missing: " << CaseDir();
  JsonValue series = JsonValue::Parse(ReadBytes(CaseDir() / "case.json"));
  for (const char* name : kStoreNames) {
    std::filesystem::path before = CaseDir() / (std::string(name) + ".before");
    if (std::filesystem::exists(before)) WriteFile(name, ReadBytes(before));
  }

  frontend_.SetClockMilliseconds(series["milliseconds_since_midnight"].number());
  TypeSeriesStart(static_cast<int>(series["games"].number()),
                  static_cast<int>(series["play_speed"].number()));
  Type(std::to_string(series["game_type"].number()));
  const auto& answers = series["typed_answers_in_screen_order"].items();
  ASSERT_EQ(answers.size(), series["option_questions_in_screen_order"].items().size());
  for (const JsonValue& answer : answers) Type(answer.text());
  RunNotingGames();

  // The first game that differs says where to look; the rows and files decide.
  std::vector<PlayedGame> expected;
  for (const JsonValue& game : series["games_played"].items()) {
    expected.push_back({game["first"].text(), game["moves"].text(), game["result"].text()});
  }
  for (size_t i = 0; i < std::min(expected.size(), played_.size()); ++i) {
    if (played_[i] != expected[i]) {
      ADD_FAILURE() << "game " << i + 1 << " was " << played_[i] << ", expected " << expected[i];
      break;
    }
  }
  EXPECT_EQ(played_.size(), expected.size());
  EXPECT_EQ(TrimmedRow(24), series["row_24"].text());
  EXPECT_EQ(TrimmedRow(25), series["row_25"].text());
  EXPECT_EQ(TrimmedRow(27), "               PRESS (ENTER) FOR A NEW GAME OR (Q) TO QUIT! ?");
  for (const char* name : kStoreNames) {
    std::filesystem::path after = CaseDir() / (std::string(name) + ".after");
    if (std::filesystem::exists(after)) {
      EXPECT_TRUE(ReadBack(name) == ReadBytes(after)) << name << " differs from " << after;
    } else {
      EXPECT_FALSE(Exists(name)) << name << " should not have been written";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, KnownSeriesTest,
                         ::testing::Values("computers-learning-from-files", "computers-saving-only",
                                           "count-order", "random-o-all-options"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace noughts::testing
