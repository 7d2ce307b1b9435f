/*
 * These tests type scripted answers into the game's start-up and check the screen rows and game
 * state it leaves behind. The answers go in screen order: an empty line for the title, the number
 * of games, the play speed, the game type, the yes/no questions and, for two human players, the
 * first mover. A run stops when the typed lines are used up, so the last question reached is still
 * on screen to be checked. Tests that loop over cases build a new frontend, platform and game each
 * time, so no answer or state carries over from one case to the next.
 */
#include "support/game_fixture.h"

namespace noughts::testing {
namespace {

using StartUpTest = GameFixture;

TEST_F(StartUpTest, TitleScreenPlacesBannerAndPrompt) {
  Run();  // no keys: the window closes at the title question
  const std::string oxRow = "OXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXO";
  EXPECT_EQ(Row(3).substr(10, 59), oxRow);
  EXPECT_EQ(Row(22).substr(10, 59), oxRow);
  EXPECT_EQ(Row(3).substr(0, 10), std::string(10, ' '));
  struct Banner {
    int row, first, last;
  };
  for (Banner b : {Banner{6, 22, 61}, {9, 23, 61}, {12, 34, 51}, {15, 26, 57}, {19, 13, 67}}) {
    std::string row = Row(b.row);
    // The expected columns count from 1 and string positions from 0, hence the + 1: a banner
    // starting at column 22 is found at index 21. Only the two ends of each banner are pinned, not
    // its text.
    EXPECT_EQ(row.find_first_not_of(' ') + 1, static_cast<size_t>(b.first)) << b.row;
    EXPECT_EQ(row.find_last_not_of(' ') + 1, static_cast<size_t>(b.last)) << b.row;
  }
  EXPECT_EQ(TrimmedRow(25), " PRESS (ENTER) TO START PROGRAM! ?");
  // The prompt fills columns 1 to 34 and a space follows the question mark, which leaves the
  // cursor on column 36.
  EXPECT_EQ(platform_.screen().CursorColumn(), 36);
  // The whole list is compared, so an extra window call or a different order fails too.
  std::vector<std::string> calls = {"Hide", "Show", "Center"};
  EXPECT_EQ(frontend_.windowCalls(), calls);
}

TEST_F(StartUpTest, GameCountNotAboveZeroIsAskedAgain) {
  Type("");
  for (const char* answer : {"", "0", "-2"}) Type(answer);
  Run();
  EXPECT_EQ(state().gamesLeft, 0);
  // The question is back on row 3 with no old answer beside it and row 4 is blank, so each refusal
  // redraws it in place instead of moving down the screen.
  EXPECT_EQ(TrimmedRow(3), " ENTER HOW MANY GAMES TO PLAY ?");
  EXPECT_EQ(TrimmedRow(4), "");
}

TEST_F(StartUpTest, PlaySpeedAnswers) {
  struct Case {
    std::vector<std::string> answers;
    int64_t speed;
  };
  // An empty line and 0 give the same speed, while a negative number is refused and asked again:
  // after -1 the 5 is what counts.
  const Case cases[] = {{{""}, 123456789}, {{"0"}, 123456789}, {{"1"}, 1}, {{"-1", "5"}, 5}};
  for (const Case& c : cases) {
    ScriptedFrontend frontend;
    Platform platform(frontend, folder_.path());
    Game game(platform);
    frontend.Type("");
    frontend.Type("2");
    for (const std::string& answer : c.answers) frontend.Type(answer);
    EXPECT_THROW(game.MainProgram(), ProgramStop);
    EXPECT_EQ(game.state().playSpeed, c.speed) << c.answers.front();
    EXPECT_EQ(game.state().gamesLeft, 2);
    // The engine room is up, its question on row 16.
    EXPECT_EQ(platform.screen().Row(16).substr(26, 23), "ENTER THE GAME TYPE... ");
  }
}

TEST_F(StartUpTest, EngineRoomMenuLayout) {
  TypeSeriesStart(1);
  Run();
  EXPECT_EQ(Row(3), " " + std::string(78, '#') + " ");
  EXPECT_EQ(Row(14), Row(3));
  EXPECT_EQ(TrimmedRow(6), "                               <( THE ENGINE ROOM )>");
  EXPECT_EQ(TrimmedRow(9),
            "           HUMAN(O) V KORVALIN(X) = 1    :   KORVALIN(O) V KORVALIN(X) = 2");
  EXPECT_EQ(TrimmedRow(11), "           RANDOM(O) V KORVALIN(X) = 3   :   HUMAN(O) V HUMAN(X) = 4");
  EXPECT_EQ(TrimmedRow(16), "                          ENTER THE GAME TYPE... ?");
  // The remaining rows down to 17 must be blank, so stray or shifted menu text is caught.
  for (int row : {1, 2, 4, 5, 7, 8, 10, 12, 13, 15, 17}) EXPECT_EQ(TrimmedRow(row), "") << row;
}

TEST_F(StartUpTest, UnknownGameTypeShowsTheMenuAgainWithoutQuestions) {
  TypeSeriesStart(1);
  for (const char* answer : {"5", "0", "-1", ""}) Type(answer);
  Run();
  EXPECT_EQ(TrimmedRow(16), "                          ENTER THE GAME TYPE... ?");
  // The yes/no questions start on row 18. A blank row there and an untouched useXLearning show
  // that all four answers were taken by the menu itself.
  EXPECT_EQ(TrimmedRow(18), "");
  EXPECT_EQ(state().useXLearning, "");
}

TEST_F(StartUpTest, QuestionsOfEachGameTypeStandTwoRowsApart) {
  struct Case {
    const char* gameType;
    std::vector<std::string> prompts;
  };
  const Case cases[] = {
      {"1",
       {" DO YOU WANT TO USE THE LEARNING AI (ENTER = YES) OR (N FOR NO) ?",
        " DO YOU WANT TO SAVE THE LEARNING AI (ENTER = YES) OR (N FOR NO) ?",
        " DO YOU WANT TO USE THE KORVALINX AI (ENTER = YES) OR (N FOR NO) ?"}},
      {"2",
       {" DO YOU WANT TO USE THE KORVALINO LEARNING AI (ENTER = YES) OR (N FOR NO) ?",
        " DO YOU WANT TO SAVE THE KORVALINO LEARNING AI (ENTER = YES) OR (N FOR NO) ?",
        " DO YOU WANT TO USE THE KORVALINX LEARNING AI (ENTER = YES) OR (N FOR NO) ?",
        " DO YOU WANT TO SAVE THE KORVALINX LEARNING AI (ENTER = YES) OR (N FOR NO) ?",
        " DO YOU WANT TO USE THE KORVALINO AI (ENTER = YES) OR (N FOR NO) ?"}},
      {"4", {" DO YOU WANT TO SAVE THE LEARNING AI (ENTER = YES) OR (N FOR NO) ?"}},
  };
  for (const Case& c : cases) {
    ScriptedFrontend frontend;
    Platform platform(frontend, folder_.path());
    Game game(platform);
    for (const char* line : {"", "1", "1", c.gameType}) frontend.Type(line);
    // The last question is left unanswered, because answering it would replace the screen that
    // holds all the prompts. Type 2 gets four answers for its five prompts, type 4 none.
    for (size_t i = 0; i + 1 < c.prompts.size(); ++i) frontend.Type("Y");
    EXPECT_THROW(game.MainProgram(), ProgramStop);
    for (size_t i = 0; i < c.prompts.size(); ++i) {
      // Prompt i stands on row 18 + 2i, so the fifth prompt of type 2 is on row 26, with a blank
      // row under each.
      std::string row = platform.screen().Row(18 + 2 * static_cast<int>(i));
      EXPECT_EQ(row.substr(0, c.prompts[i].size()), c.prompts[i]) << c.gameType << " " << i;
      EXPECT_EQ(platform.screen().Row(19 + 2 * static_cast<int>(i)), std::string(80, ' '));
    }
  }
}

TEST_F(StartUpTest, YesNoAnswersAndCopies) {
  TypeSeriesStart(1);
  Type("1");
  Type("");   // use learning: yes, copied to O
  Type("n");  // save learning: no, copied to O
  Type("N");  // X's tactics
  Run();
  EXPECT_EQ(state().useXLearning, "Y");
  EXPECT_EQ(state().useOLearning, "Y");
  EXPECT_EQ(state().saveXLearning, "N");
  EXPECT_EQ(state().saveOLearning, "N");
  EXPECT_EQ(state().useXAi, "N");
  // Game type 1 asks about tactics for X only, and unlike the learning answers this one is not
  // copied to O.
  EXPECT_EQ(state().useOAi, "");
  EXPECT_EQ(TrimmedRow(3), " ENTER WHO MOVES FIRST!  HUMAN(O) = O  KORVALIN(X) = X  ?");
}

TEST_F(StartUpTest, OtherAnswerBringsBackTheMenuAndKeepsWhatWasTyped) {
  TypeSeriesStart(1);
  Type("1");
  Type("y");  // not a yes: the menu comes back
  Type("4");
  Type("");
  Run();
  // The refused text stays in X's field because type 4 never asks that question again. The copy to
  // O is made only for an accepted answer, so O's field is still empty.
  EXPECT_EQ(state().useXLearning, "y");
  EXPECT_EQ(state().useOLearning, "");
  EXPECT_EQ(state().saveXLearning, "Y");
  EXPECT_EQ(state().saveOLearning, "Y");
  EXPECT_EQ(state().useXAi, "");
  EXPECT_EQ(TrimmedRow(3), " ENTER WHO MOVES FIRST!  HUMAN(O) = O  HUMAN(X) = X  ?");
}

TEST_F(StartUpTest, RejectedYesNoAnswersBringBackTheMenu) {
  // Matching is exact: a lower-case y, whole words and surrounding spaces are all refused,
  // although a lower-case n is accepted elsewhere as N.
  for (const char* answer : {"y", "YES", "no", " Y", "Y "}) {
    ScriptedFrontend frontend;
    Platform platform(frontend, folder_.path());
    Game game(platform);
    for (const char* line : {"", "1", "1", "4", answer}) frontend.Type(line);
    EXPECT_THROW(game.MainProgram(), ProgramStop);
    EXPECT_EQ(game.state().saveXLearning, answer);
    EXPECT_EQ(game.state().saveOLearning, "") << answer;
    EXPECT_EQ(platform.screen().Row(16).substr(26, 23), "ENTER THE GAME TYPE... ") << answer;
  }
}

TEST_F(StartUpTest, FirstMoverAnswers) {
  struct Case {
    std::vector<std::string> answers;
    const char* firstMoverAnswer;
    const char* prompt;  // on row 22 once the empty board is drawn; "" when still asking
  };
  // Either letter is accepted in lower case and stored in upper case, but a trailing space makes
  // the answer invalid.
  const Case cases[] = {
      {{"x"}, "X", " HUMAN(X) MOVE! ENTER THE LETTER (A - I) FOR YOUR MOVE!  ?"},
      {{"o"}, "O", " HUMAN(O) MOVE! ENTER THE LETTER (A - I) FOR YOUR MOVE!  ?"},
      {{"X ", "", "Q", "O"}, "O", " HUMAN(O) MOVE! ENTER THE LETTER (A - I) FOR YOUR MOVE!  ?"},
      {{"X "}, "", ""},  // asked again: the field is cleared for the new answer
  };
  for (const Case& c : cases) {
    ScriptedFrontend frontend;
    Platform platform(frontend, folder_.path());
    Game game(platform);
    for (const char* line : {"", "1", "1", "4", "N"}) frontend.Type(line);
    for (const std::string& answer : c.answers) frontend.Type(answer);
    EXPECT_THROW(game.MainProgram(), ProgramStop);
    EXPECT_EQ(game.state().firstMoverAnswer, c.firstMoverAnswer);
    std::string row22 = platform.screen().Row(22);
    EXPECT_EQ(row22.substr(0, std::string(c.prompt).size()), c.prompt);
    // An empty expected prompt matches any row 22, so this case needs its own check that the
    // question is still showing.
    if (std::string(c.prompt).empty()) {
      EXPECT_EQ(platform.screen().Row(3).substr(0, 23), " ENTER WHO MOVES FIRST!");
    } else {
      EXPECT_EQ(platform.screen().Row(5).substr(19, 5), "(A)= ");
    }
  }
}

TEST_F(StartUpTest, LaterGamesStartWithoutQuestionsAlternatingTheFirstMover) {
  StartHumanSeries(3);
  // No first-mover letter is typed between the games. If the question came up again, it would
  // swallow the A and the win counts would be wrong. The opener takes A, B and C, so the same
  // moves win once for each mark.
  TypeMoves("ADBEC");  // X opens and wins
  TypeMoves("ADBEC");  // O opens and wins
  Run();
  EXPECT_EQ(state().xWins, 1);
  EXPECT_EQ(state().oWins, 1);
  EXPECT_EQ(state().gamesPlayed, 2);
  // The third game is opened by X again, at once on its empty board.
  EXPECT_EQ(state().nextFirstMover, "X");
  EXPECT_EQ(TrimmedRow(22), " HUMAN(X) MOVE! ENTER THE LETTER (A - I) FOR YOUR MOVE!  ?");
  EXPECT_EQ(state().boardKey, "#########");
}

TEST_F(StartUpTest, DrawnFirstMoverInComputerGames) {
  TypeSeriesStart(1, 1);
  Type("3");
  for (int i = 0; i < 3; ++i) Type("N");
  Run();  // the series runs to its final question, where the keys run out
  // No first mover is typed either. If the game asked for one, the keys would run out there and
  // gamesPlayed would stay 0. Only the sum of the results is checked, so the test holds whoever
  // opens or wins.
  EXPECT_EQ(state().gamesPlayed, 1);
  EXPECT_EQ(state().xWins + state().oWins + state().draws, 1);
  EXPECT_EQ(TrimmedRow(27), "               PRESS (ENTER) FOR A NEW GAME OR (Q) TO QUIT! ?");
}

}  // namespace
}  // namespace noughts::testing
