#include "support/game_fixture.h"

namespace noughts::testing {
namespace {

const char* const kXWinLine =
    " (X) WINS! (X) WINS! (X) WINS! (X) WINS! (X) WINS! (X) WINS! (X) WINS! (X) WINS!";
const char* const kOWinLine =
    " (O) WINS! (O) WINS! (O) WINS! (O) WINS! (O) WINS! (O) WINS! (O) WINS! (O) WINS!";
const char* const kDrawLine =
    "....ITS A DRAW! ITS A DRAW! ITS A DRAW! ITS A DRAW! ITS A DRAW! ITS A DRAW!....";
const char* const kFinalQuestion = "               PRESS (ENTER) FOR A NEW GAME OR (Q) TO QUIT! ?";

class EndOfGameTest : public GameFixture {
 protected:
};

TEST_F(EndOfGameTest, ResultLinesStandOnRow22) {
  struct Case {
    std::initializer_list<const char*> moves;
    const char* line;
    const char* lastResult;
  };
  const Case cases[] = {
      {{"A", "D", "B", "E", "C"}, kXWinLine, "(X)WIN!"},
      {{"A", "D", "B", "E", "I", "F"}, kOWinLine, "(O)WIN!"},
      {{"A", "B", "C", "E", "D", "F", "H", "G", "I"}, kDrawLine, "DRAW!"},
  };
  for (const Case& c : cases) {
    ScriptedFrontend frontend;
    Platform platform(frontend, folder_.path());
    Game game(platform);
    for (const char* line : {"", "1", "1", "4", "N", "X"}) frontend.Type(line);
    for (const char* move : c.moves) frontend.Type(move);
    EXPECT_THROW(game.MainProgram(), ProgramStop);
    EXPECT_EQ(platform.screen().Row(22).substr(0, std::string(c.line).size()), c.line);
    EXPECT_EQ(game.state().lastResult, c.lastResult);
    EXPECT_EQ(platform.screen().Row(23), std::string(80, ' '));
    EXPECT_EQ(platform.screen().Row(27).substr(0, 61), kFinalQuestion);
  }
}

TEST_F(EndOfGameTest, NinthMoveCompletingALineCountsAsAWin) {
  struct Case {
    const char* first;
    const char* line;
    int64_t xWins, oWins;
  };
  // The same moves for either first mover: its ninth move, A, completes A-B-C
  // and A-E-I.
  for (Case c : {Case{"X", kXWinLine, 1, 0}, Case{"O", kOWinLine, 0, 1}}) {
    ScriptedFrontend frontend;
    Platform platform(frontend, folder_.path());
    Game game(platform);
    for (const char* line : {"", "1", "1", "4", "N", c.first}) frontend.Type(line);
    for (char move : std::string("BDCFEGIHA")) frontend.Type(std::string(1, move));
    EXPECT_THROW(game.MainProgram(), ProgramStop);
    const GameState& s = game.state();
    EXPECT_EQ(s.xWins, c.xWins) << c.first;
    EXPECT_EQ(s.oWins, c.oWins) << c.first;
    EXPECT_EQ(s.draws, 0) << c.first;
    EXPECT_EQ(s.boardFullFlag, 1);
    EXPECT_EQ(platform.screen().Row(22).substr(0, 80), c.line);
  }
}

TEST_F(EndOfGameTest, StatisticsOfThreeGames) {
  StartHumanSeries(3);
  TypeMoves("ADBEC");      // X wins
  TypeMoves("ABCEDFHGI");  // O opens: a draw
  TypeMoves("DAEBIC");     // X opens, O wins at C
  Run();
  // The third game: X takes D, O A, X E, O B, X I, O C completes A-B-C for O.
  EXPECT_EQ(TrimmedRow(24), "               WINS(O) = 1   WINS(X) = 1   DRAWS = 1   GAMES = 3");
  EXPECT_EQ(TrimmedRow(25), "               LAST MOVE = (C)  LAST RESULT = (O)WIN!  LEARN(KV) = 0");
  EXPECT_EQ(TrimmedRow(23), "");
  EXPECT_EQ(TrimmedRow(26), "");
  EXPECT_EQ(TrimmedRow(27), kFinalQuestion);
  EXPECT_EQ(state().gamesLeft, 0);
}

TEST_F(EndOfGameTest, StatisticsColumnsAfterTwoWinsOfXAndADraw) {
  StartHumanSeries(3);
  TypeMoves("ADBEC");      // X opens and wins
  TypeMoves("ABCEDFHGI");  // O opens: a draw
  TypeMoves("ADBEC");      // X opens and wins at C
  Run();
  std::string first = Row(24);
  EXPECT_EQ(first.substr(0, 24), "               WINS(O) =");
  EXPECT_EQ(first.substr(24, 3), " 0 ");
  EXPECT_EQ(first.substr(27, 11), "  WINS(X) =");
  EXPECT_EQ(first.substr(38, 3), " 2 ");
  EXPECT_EQ(first.substr(41, 9), "  DRAWS =");
  EXPECT_EQ(first.substr(50, 3), " 1 ");
  EXPECT_EQ(first.substr(53, 9), "  GAMES =");
  EXPECT_EQ(first.substr(62, 3), " 3 ");
  std::string second = Row(25);
  EXPECT_EQ(second.substr(28, 1), "C");
  EXPECT_EQ(second.substr(29, 17), ")  LAST RESULT = ");
  EXPECT_EQ(second.substr(46, 7), "(X)WIN!");
  EXPECT_EQ(second.substr(53, 13), "  LEARN(KV) =");
  EXPECT_EQ(second.substr(66, 3), " 0 ");
}

TEST_F(EndOfGameTest, LongNumbersWrapItemsOntoTheNextRow) {
  StartHumanSeries(1);
  TypeMoves("ADBEC");
  state().oWins = 0;
  Run();
  // Replay the summary with big counters: an item that does not fit starts a row.
  state().oWins = 1234567890123456789;
  state().xWins = 1234567890123456789;
  platform_.screen().ClearScreen();
  try {
    game_.RunPhase(Phase::kSeriesSummary);
  } catch (const ProgramStop&) {
  }
  EXPECT_EQ(TrimmedRow(2),
            "               WINS(O) = 1234567890123456789   WINS(X) = 1234567890123456789");
  EXPECT_EQ(TrimmedRow(3), "  DRAWS = 0   GAMES = 1");
  EXPECT_EQ(Row(4).substr(0, 28), "               LAST MOVE = (");
}

TEST_F(EndOfGameTest, QuitEndsWithPressAnyKeyOnRow30) {
  for (const char* quit : {"Q", "q"}) {
    ScriptedFrontend frontend;
    Platform platform(frontend, folder_.path());
    Game game(platform);
    for (const char* line : {"", "1", "1", "4", "N", "X", "A", "D", "B", "E", "C", quit}) {
      frontend.Type(line);
    }
    frontend.Press("z");  // the key that ends the program
    game.MainProgram();   // returns: the program ends normally
    EXPECT_EQ(platform.screen().Row(30).substr(0, 26), "Press any key to continue ");
    EXPECT_EQ(frontend.KeysLeft(), 0u);
  }
}

TEST_F(EndOfGameTest, AnyOtherAnswerRestartsWithEverythingCleared) {
  for (const char* again : {"", "QUIT", "N", "y"}) {
    ScriptedFrontend frontend;
    Platform platform(frontend, folder_.path());
    Game game(platform);
    for (const char* line : {"", "1", "1", "4", "N", "X", "A", "D", "B", "E", "C", again}) {
      frontend.Type(line);
    }
    EXPECT_THROW(game.MainProgram(), ProgramStop);  // keys run out at the new title screen
    EXPECT_EQ(platform.screen().Row(25).substr(0, 35), " PRESS (ENTER) TO START PROGRAM! ? ");
    const GameState& s = game.state();
    EXPECT_EQ(s.xWins + s.oWins + s.draws + s.gamesPlayed + s.gamesLeft, 0) << again;
    EXPECT_EQ(s.gameType, 0);
    EXPECT_EQ(s.saveXLearning, "");
    EXPECT_EQ(s.lastResult, "");
    EXPECT_EQ(s.againAnswer, "");
    EXPECT_EQ(platform.random().seed(), RandomGenerator::kStartSeed);
  }
}

TEST_F(EndOfGameTest, RestartedSeriesShowsNoLastResult) {
  StartHumanSeries(1);
  TypeMoves("ADBEC");
  Type("");  // a new series
  TypeSeriesStart(1);
  Type("1");
  for (const char* answer : {"N", "N", "N"}) Type(answer);
  Type("X");
  Run();
  // The new series' first game: computer X opened, the human is asked.
  EXPECT_EQ(state().gamesPlayed, 0);
  EXPECT_EQ(state().lastResult, "");
  EXPECT_EQ(TrimmedRow(22), " HUMAN(O) MOVE! ENTER THE LETTER (A - I) FOR YOUR MOVE!  ?");
}

// The counts run X if it uses, O if it uses, X if it saves, O if it saves; the
// file counted last gives the figure. The X file holds two records, the O file
// five, so every order of the counts shows.
TEST_F(EndOfGameTest, FigureIsTheCountOfTheFileCountedLast) {
  const std::string record = "\"XOOXX#O##\",\"F\",9,\"OXXOOOX##\",1\r\n";
  WriteFile(kXStoreFileName, record + record);
  WriteFile(kOStoreFileName, record + record + record + record + record);
  struct Case {
    const char* useX;
    const char* useO;
    const char* saveX;
    const char* saveO;
    int64_t figure;
  };
  const Case cases[] = {
      {"N", "N", "N", "N", 0}, {"Y", "N", "N", "N", 2}, {"N", "Y", "N", "N", 5},
      {"Y", "Y", "N", "N", 5}, {"N", "N", "Y", "N", 2}, {"Y", "N", "Y", "N", 2},
      {"N", "Y", "Y", "N", 2}, {"Y", "Y", "Y", "N", 2}, {"N", "N", "N", "Y", 5},
      {"Y", "N", "N", "Y", 5}, {"N", "Y", "N", "Y", 5}, {"Y", "Y", "N", "Y", 5},
      {"N", "N", "Y", "Y", 5}, {"Y", "N", "Y", "Y", 5}, {"N", "Y", "Y", "Y", 5},
      {"Y", "Y", "Y", "Y", 5}, {"y", "Y", "n", "N", 5}, {"Y", "y", "", "", 2},
  };
  for (const Case& c : cases) {
    ScriptedFrontend frontend;
    Platform platform(frontend, folder_.path());
    Game game(platform);
    GameState& s = game.state();
    s.useXLearning = c.useX;
    s.useOLearning = c.useO;
    s.saveXLearning = c.saveX;
    s.saveOLearning = c.saveO;
    s.gamesPlayed = 1;
    s.lastMove = "C";
    s.lastResult = "(X)WIN!";
    EXPECT_THROW(game.RunPhase(Phase::kSeriesSummary), ProgramStop);  // at the final question
    std::string options = std::string(c.useX) + "/" + c.useO + "/" + c.saveX + "/" + c.saveO;
    EXPECT_EQ(s.learnedTotal, c.figure) << options;
    EXPECT_EQ(platform.screen().Row(3).substr(53, 16),
              "  LEARN(KV) = " + std::to_string(c.figure) + " ")
        << options;
  }
}

TEST_F(EndOfGameTest, LongComputerSeriesAddsUp) {
  TypeSeriesStart(300);
  Type("2");
  for (const char* answer : {"Y", "N", "Y", "N", "Y", "Y"}) Type(answer);
  Run();
  EXPECT_EQ(state().gamesPlayed, 300);
  EXPECT_EQ(state().xWins + state().oWins + state().draws, 300);
  EXPECT_EQ(TrimmedRow(27), kFinalQuestion);
}

}  // namespace
}  // namespace noughts::testing
