#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "shell/board.h"
#include "shell/scored_pick.h"
#include "support/draw_setting.h"
#include "support/game_fixture.h"

namespace noughts::testing {
namespace {

const char* const kHumanOPrompt = " HUMAN(O) MOVE! ENTER THE LETTER (A - I) FOR YOUR MOVE!  ?";

class TurnsTest : public GameFixture {
 protected:
  // Runs one phase, catching the close that ends a script of keys.
  Phase RunTurn(Phase phase) {
    try {
      return game_.RunPhase(phase);
    } catch (const ProgramStop&) {
      return Phase::kEnded;
    }
  }
};

TEST_F(TurnsTest, HumanAnswersInEitherCasePlayTheCell) {
  for (int cell = 0; cell < kCellCount; ++cell) {
    for (char answer : {CellLetterOf(cell), static_cast<char>('a' + cell)}) {
      NewGame(kHumanVsHuman);
      Type(std::string(1, answer));
      EXPECT_EQ(RunTurn(Phase::kHumanOTurn), Phase::kHumanXTurn);
      std::string expected(9, '#');
      expected[cell] = 'O';
      EXPECT_EQ(state().boardKey, expected) << answer;
      EXPECT_EQ(state().humanOMovedFlag, 1);
    }
  }
}

TEST_F(TurnsTest, RefusedHumanAnswersRedrawTheBoardAndAskAgain) {
  NewGame(kHumanVsHuman);
  Place('X', 'E');
  for (const char* answer : {"E", "e", "j", "J", "@", "`", "AB", "", " A", "a "}) Type(answer);
  Type("a");
  EXPECT_EQ(RunTurn(Phase::kHumanOTurn), Phase::kHumanXTurn);
  EXPECT_EQ(state().boardKey, "O###X####");
  EXPECT_EQ(state().moveCount, 2);
}

TEST_F(TurnsTest, RefusedAnswerLeavesOnlyTheBoardAndTheSamePrompt) {
  NewGame(kHumanVsComputer);
  Place('X', 'E');
  Type("j");
  RunTurn(Phase::kHumanOTurn);  // the keys run out at the second question
  EXPECT_EQ(TrimmedRow(22), kHumanOPrompt);
  EXPECT_EQ(TrimmedRow(23), "");
  EXPECT_EQ(Row(11).substr(44, 1), "X");
  EXPECT_EQ(state().moveCount, 1);
}

TEST_F(TurnsTest, EveryTurnSendsAFinishedGameToTheEndWithoutPrinting) {
  const Phase turns[] = {Phase::kHumanXTurn, Phase::kHumanOTurn, Phase::kComputerXTurn,
                         Phase::kComputerOTurn, Phase::kRandomOTurn};
  for (int16_t GameState::*flag :
       {&GameState::xWonFlag, &GameState::oWonFlag, &GameState::boardFullFlag}) {
    for (Phase turn : turns) {
      NewGame(kComputerVsComputer);
      Place('X', 'A');
      state().*flag = 1;
      EXPECT_EQ(RunTurn(turn), Phase::kEndOfGame);
      EXPECT_EQ(TrimmedRow(22), "");
      EXPECT_EQ(state().moveLetter, "A");  // still the last move's cell
    }
  }
}

TEST_F(TurnsTest, ComputerOpensOnACornerOrTheCentreWhateverTheOptions) {
  std::set<std::string> opened;
  for (int64_t ms = 0; ms < 86400000; ms += 86400000 / 97) {
    for (const char* options : {"Y", "N"}) {
      frontend_.SetClockMilliseconds(ms);
      NewGame(kHumanVsComputer, options, options);
      EXPECT_EQ(RunTurn(Phase::kComputerXTurn), Phase::kHumanOTurn);
      ASSERT_EQ(state().moveCount, 1);
      opened.insert(state().moveLetter);
      EXPECT_EQ(state().xCellScores, CellScores{});
    }
  }
  EXPECT_EQ(opened, (std::set<std::string>{"A", "C", "E", "G", "I"}));
}

TEST_F(TurnsTest, CentreReplySkipsTacticsBookAndLearning) {
  NewGame(kHumanVsComputer);
  Place('O', 'A');
  EXPECT_EQ(RunTurn(Phase::kComputerXTurn), Phase::kHumanOTurn);
  EXPECT_EQ(state().boardKey, "O###X####");
  EXPECT_EQ(state().xCellScores, CellScores{});
  EXPECT_EQ(state().xScoreThreshold, 0);
}

TEST_F(TurnsTest, ReplyToCentreOpeningComesFromTheBook) {
  NewGame(kHumanVsComputer);
  Place('O', 'E');
  RunTurn(Phase::kComputerXTurn);
  EXPECT_EQ(state().moveLetter, "G");
  EXPECT_EQ(state().xCellScores, (CellScores{0, -1, -2, -1, 0, -1, 2, -1, -1}));
}

TEST_F(TurnsTest, TacticsWinBeforeBlockAndSkipTheBook) {
  // X on A and B, O on D and E: X can win at C and must otherwise block F.
  struct Case {
    const char* useAi;
    bool expectWin;
  };
  for (Case c : {Case{"Y", true}, Case{"N", false}}) {
    NewGame(kHumanVsComputer, c.useAi, "Y");
    Place('X', 'A');
    Place('O', 'D');
    Place('X', 'B');
    Place('O', 'E');
    RunTurn(Phase::kComputerXTurn);
    if (c.expectWin) {
      EXPECT_EQ(state().moveLetter, "C");
      EXPECT_EQ(state().xWinFound, 1);
      EXPECT_EQ(state().xCellScores, CellScores{});  // the book was not asked
    } else {
      EXPECT_EQ(state().xWinFound, 0);
      EXPECT_EQ(state().xScoreThreshold, state().xCellScores[CellIndex(state().moveLetter[0])] - 1);
    }
  }
}

TEST_F(TurnsTest, LearningOffKeepsScoresAtZeroForTheWholeGame) {
  Type("");
  Type("1");
  Type("1");
  Type("2");
  for (const char* answer : {"N", "N", "N", "N", "N", "N"}) Type(answer);
  Run();
  EXPECT_EQ(state().gamesPlayed, 1);
  EXPECT_EQ(state().xCellScores, CellScores{});
  EXPECT_EQ(state().oCellScores, CellScores{});
}

TEST_F(TurnsTest, ThinkingLineNamesGameAndLastResult) {
  NewGame(kComputerVsComputer);
  RunTurn(Phase::kComputerOTurn);  // prints, then plays and clears the screen
  NewGame(kComputerVsComputer);
  Place('X', 'A');
  state().playSpeed = std::numeric_limits<int64_t>::max();
  platform_.CloseAfterSteps(3);  // close during the pause: the line is still up
  RunTurn(Phase::kComputerOTurn);
  EXPECT_EQ(TrimmedRow(22), "  KORVALIN(O) THINKING!......................GMS( 1 ) LAST(GM)");
  EXPECT_EQ(state().delayCounter, 4);  // the pass after the close request ends the pause
}

TEST_F(TurnsTest, ThinkingLineInTheSecondGameAfterADraw) {
  NewGame(kRandomVsComputer);
  state().gamesPlayed = 1;
  state().lastResult = "DRAW!";
  Place('X', 'E');
  state().playSpeed = std::numeric_limits<int64_t>::max();
  platform_.CloseAfterSteps(5);
  RunTurn(Phase::kRandomOTurn);
  EXPECT_EQ(TrimmedRow(22), "  RANDOM(O) THINKING!........................GMS( 2 ) LAST(GM) DRAW!");
}

TEST_F(TurnsTest, LargestPlaySpeedPausesWithoutOverflowUntilClosed) {
  NewGame(kComputerVsComputer);
  state().playSpeed = std::numeric_limits<int64_t>::max();
  platform_.CloseAfterSteps(1000);
  EXPECT_EQ(RunTurn(Phase::kComputerXTurn), Phase::kEnded);
  EXPECT_EQ(state().delayCounter, 1001);
  EXPECT_EQ(state().moveCount, 0);
}

TEST_F(TurnsTest, PlaySpeedOneMakesOnePass) {
  NewGame(kComputerVsComputer);
  RunTurn(Phase::kComputerXTurn);
  EXPECT_EQ(state().delayCounter, 1);
}

TEST_F(TurnsTest, RandomPlayerDrawsUntilItNamesAnEmptyCell) {
  NewGame(kRandomVsComputer);
  for (char cell : {'A', 'B', 'C', 'D', 'F', 'G', 'H', 'I'}) {
    state().shownCells[CellIndex(cell)] = 'X';
  }
  EXPECT_EQ(RunTurn(Phase::kRandomOTurn), Phase::kComputerXTurn);
  EXPECT_EQ(state().moveLetter, "E");
  EXPECT_EQ(state().shownCells[CellIndex('E')], 'O');
}

// At the clock value 43200.109375 a fresh generator's draws of 10 give 9, 8,
// 6, 10, 8, 6, 9, 1 (with 9 instead of 10 they would give 8, 7, 5, 9, 7, 5, 8, 1).
TEST_F(TurnsTest, RandomPlayerDrawsOneToTenAndTenNamesNoCell) {
  struct Case {
    const char* taken;  // by X
    char expected;
    uint64_t draws;
  };
  const Case cases[] = {
      {"", 'I', 1},
      {"I", 'H', 2},
      {"IH", 'F', 3},
      {"IHF", 'A', 8},  // 10, then the three taken cells again
  };
  for (const Case& c : cases) {
    NewGame(kRandomVsComputer);
    platform_.random().Reset();
    frontend_.SetClockMilliseconds(43200109);
    for (const char* cell = c.taken; *cell; ++cell) state().shownCells[CellIndex(*cell)] = 'X';
    EXPECT_EQ(RunTurn(Phase::kRandomOTurn), Phase::kComputerXTurn);
    EXPECT_EQ(state().moveLetter, std::string(1, c.expected)) << c.taken;
    EXPECT_EQ(platform_.random().seed() & 0xFF, LowSeedByteAfterDraws(0, c.draws)) << c.taken;
  }
}

TEST_F(TurnsTest, FirstMoveDrawNamesTheCornersAndTheCentreInOrder) {
  const char opening[] = "ACEGI";
  for (int value = 1; value <= 5; ++value) {
    NewGame(kHumanVsComputer, "N", "N");
    DrawSetting setting = SettingForDraws({{5, value}});
    ASSERT_GE(setting.ms, 0);
    setting.ApplyTo(frontend_, platform_);
    EXPECT_EQ(RunTurn(Phase::kComputerXTurn), Phase::kHumanOTurn);
    EXPECT_EQ(state().moveLetter, std::string(1, opening[value - 1])) << value;
    EXPECT_EQ(state().randomPick, value);
  }
}

// The opening rules hold whatever the options say. With every option off and
// the draws where they stand, a scored pick would choose H, or A when H is
// taken: anything but the centre.
TEST_F(TurnsTest, CentreReplyToEveryOtherOpeningWithEveryOptionOff) {
  struct Mover {
    int16_t gameType;
    char first;
    Phase reply;
  };
  for (Mover m : {Mover{kHumanVsComputer, 'O', Phase::kComputerXTurn},
                  Mover{kComputerVsComputer, 'X', Phase::kComputerOTurn}}) {
    for (char opening : std::string("ABCDFGHI")) {
      NewGame(m.gameType, "N", "N");
      platform_.random().Reset();
      frontend_.SetClockMilliseconds(43200109);
      Place(m.first, opening);
      RunTurn(m.reply);
      EXPECT_EQ(state().moveLetter, "E") << m.first << " opened on " << opening;
      EXPECT_EQ(state().moveCount, 2);
    }
  }
}

TEST_F(TurnsTest, NoCentreReplyAfterTheSecondMove) {
  NewGame(kHumanVsComputer, "N", "N");
  frontend_.SetClockMilliseconds(43200109);
  Place('O', 'A');
  Place('X', 'B');
  Place('O', 'C');
  RunTurn(Phase::kComputerXTurn);
  EXPECT_EQ(state().moveLetter, "H");  // the drawn start cell of the scored pick
}

TEST_F(TurnsTest, HandOversFollowTheGameType) {
  struct Case {
    int16_t gameType;
    Phase turn;
    Phase next;
  };
  const Case cases[] = {
      {kHumanVsComputer, Phase::kComputerXTurn, Phase::kHumanOTurn},
      {kComputerVsComputer, Phase::kComputerXTurn, Phase::kComputerOTurn},
      {kComputerVsComputer, Phase::kComputerOTurn, Phase::kComputerXTurn},
      {kRandomVsComputer, Phase::kComputerXTurn, Phase::kRandomOTurn},
      {kRandomVsComputer, Phase::kRandomOTurn, Phase::kComputerXTurn},
  };
  for (const Case& c : cases) {
    NewGame(c.gameType);
    EXPECT_EQ(RunTurn(c.turn), c.next) << c.gameType;
  }
}

}  // namespace
}  // namespace noughts::testing
