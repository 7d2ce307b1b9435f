// How many pause passes each phase makes, counted through the platform's
// steps: every pass of a pause is one step, and a close requested after a
// given number of steps ends the phase at the next one. A phase that needs
// n steps finishes with a budget of n and is stopped with a budget of n - 1,
// so one pause too few or too many shows.
#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace noughts::testing {
namespace {

struct PauseCase {
  const char* name;
  int16_t gameType;
  const char* moves;  // played in turn from the empty board, X first
  Phase phase;
  int pausesPerPass;  // the steps the phase makes per pass of playSpeed
};

void PrintTo(const PauseCase& c, std::ostream* out) {
  *out << c.name;
}

class PauseCountTest : public FolderFixture, public ::testing::WithParamInterface<PauseCase> {
 protected:
  // Runs the phase from the position of the case in a fresh program whose
  // platform closes after `budget` steps; true when the phase ran to its end.
  bool FinishesWithin(uint64_t budget, int64_t playSpeed) {
    const PauseCase& c = GetParam();
    ScriptedFrontend frontend;
    Platform platform(frontend, folder_.path());
    Game game(platform);
    GameState& s = game.state();
    ResetGame(s);
    s.gameType = c.gameType;
    s.playSpeed = playSpeed;
    s.useXAi = s.useOAi = s.useXLearning = s.useOLearning = "N";
    s.saveXLearning = s.saveOLearning = "N";
    char mark = kMarkX;
    for (const char* cell = c.moves; *cell; ++cell, mark = OtherMark(mark)) {
      s.moverMark = std::string(1, mark);
      s.moveLetter = std::string(1, *cell);
      ApplyMove(s, platform.screen());
    }
    platform.CloseAfterSteps(budget);
    try {
      game.RunPhase(c.phase);
      return true;
    } catch (const ProgramStop&) {
      return false;
    }
  }
};

TEST_P(PauseCountTest, PausesExactlyItsNumberOfPasses) {
  for (int64_t playSpeed : {2, 5}) {
    uint64_t steps = GetParam().pausesPerPass * playSpeed;
    EXPECT_FALSE(FinishesWithin(steps - 1, playSpeed)) << "playSpeed " << playSpeed;
    EXPECT_TRUE(FinishesWithin(steps, playSpeed)) << "playSpeed " << playSpeed;
  }
}

// The computer turns pick from a position past the opening and with every
// option off, the random player's first draw (I, at the fixed clock) names an
// empty cell: no step is made but the pauses'.
INSTANTIATE_TEST_SUITE_P(
    Phases, PauseCountTest,
    ::testing::Values(PauseCase{"ComputerX", kHumanVsComputer, "EA", Phase::kComputerXTurn, 1},
                      PauseCase{"ComputerO", kComputerVsComputer, "EAB", Phase::kComputerOTurn, 1},
                      PauseCase{"RandomOPausesTwice", kRandomVsComputer, "E", Phase::kRandomOTurn,
                                2},
                      PauseCase{"AfterAWinOfX", kHumanVsHuman, "ADBEC", Phase::kEndOfGame, 1},
                      PauseCase{"AfterAWinOfO", kHumanVsHuman, "ADBEIF", Phase::kEndOfGame, 1},
                      PauseCase{"AfterADraw", kHumanVsHuman, "ABCEDFHGI", Phase::kEndOfGame, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace noughts::testing
