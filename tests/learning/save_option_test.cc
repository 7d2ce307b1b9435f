// Which save option the end of a game reads: the winner's own. Only game type
// 2 asks the two apart, so this is where a mix-up would show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/game_fixture.h"

namespace noughts {
namespace {

struct SaveCase {
  const char* name;
  const char* saveX;
  const char* saveO;
  char firstMover;  // the first mover wins: A, D, B, E, C completes A-B-C
  bool saved;
};

class SaveOptionTest : public testing::GameFixture, public ::testing::WithParamInterface<SaveCase> {
 protected:
  size_t RecordsIn(const std::string& name) {
    if (!Exists(name)) return 0;
    std::string bytes = ReadBack(name);
    return static_cast<size_t>(std::ranges::count(bytes, '\n'));
  }
};

TEST_P(SaveOptionTest, OnlyTheWinnersSaveOptionStoresTheGame) {
  const SaveCase& c = GetParam();
  NewGame(kComputerVsComputer);
  state().saveXLearning = c.saveX;
  state().saveOLearning = c.saveO;
  state().gamesLeft = 2;
  char mover = c.firstMover;
  for (char cell : std::string("ADBEC")) {
    Place(mover, cell);
    mover = mover == kMarkX ? kMarkO : kMarkX;
  }
  ASSERT_EQ(c.firstMover == kMarkX ? state().xWonFlag : state().oWonFlag, 1);

  game_.RunPhase(Phase::kEndOfGame);
  size_t expected = c.saved ? 6 : 0;
  EXPECT_EQ(RecordsIn(kXStoreFileName), expected);
  EXPECT_EQ(RecordsIn(kOStoreFileName), expected);
}

INSTANTIATE_TEST_SUITE_P(LearningFiles, SaveOptionTest,
                         ::testing::Values(SaveCase{"XWinsSavingX", "Y", "N", kMarkX, true},
                                           SaveCase{"XWinsSavingO", "N", "Y", kMarkX, false},
                                           SaveCase{"OWinsSavingX", "Y", "N", kMarkO, false},
                                           SaveCase{"OWinsSavingO", "N", "Y", kMarkO, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace noughts
