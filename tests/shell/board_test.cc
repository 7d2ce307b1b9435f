#include "shell/board.h"

#include <gtest/gtest.h>

namespace noughts {
namespace {

class BoardTest : public ::testing::Test {
 protected:
  BoardTest() {
    ResetGame(state_);
    // Set after the reset, so that the reset cannot replace it.
    state_.gameType = kHumanVsComputer;
  }
  void Move(char mark, const std::string& letter) {
    state_.moverMark = std::string(1, mark);
    state_.moveLetter = letter;
    ApplyMove(state_, screen_);
  }
  // Plays alternating moves given as "XA OD XB ...".
  void Play(std::initializer_list<const char*> moves) {
    // Nothing here enforces turns; the order of the list is the order of play. Each entry needs a
    // mark and a cell letter.
    for (const char* move : moves) Move(move[0], std::string(1, move[1]));
  }
  std::string Row(int row) { return screen_.Row(row); }

  GameState state_;
  TextScreen screen_;
};

TEST_F(BoardTest, RedrawOfEmptyBoardShowsLabelsAndChangesNothing) {
  GameState before = state_;
  state_.moverMark = "";
  state_.moveLetter = "";
  ApplyMove(state_, screen_);
  EXPECT_EQ(state_.moveCount, 0);
  EXPECT_EQ(state_.boardKey, before.boardKey);
  EXPECT_EQ(state_.finalBoardKey, "");
  // Each label is six characters wide and followed by 14 blanks, so A, B and C begin at columns
  // 20, 40 and 60.
  std::string top = std::string(19, ' ') + "(A)=  " + std::string(14, ' ') +
                    "(B)=  " + std::string(14, ' ') + "(C)=  ";
  top.resize(80, ' ');
  EXPECT_EQ(Row(5), top);
  // Substring offsets count from 0 and columns from 1, so offset 19 is column 20.
  EXPECT_EQ(Row(11).substr(19, 5), "(D)= ");
  EXPECT_EQ(Row(17).substr(59, 5), "(I)= ");
  EXPECT_EQ(screen_.CursorRow(), 22);
  EXPECT_EQ(screen_.CursorColumn(), 1);
}

TEST_F(BoardTest, FirstMoveOfXOnCentreUpdatesEveryForm) {
  Move('X', "E");
  // E is the fifth letter, hence index 4. The swapped forms hold the same position with X and O
  // exchanged.
  EXPECT_EQ(state_.shownCells[4], 'X');
  EXPECT_EQ(state_.keyCells[4], 'X');
  EXPECT_EQ(state_.swappedKeyCells[4], 'O');
  EXPECT_EQ(state_.boardKey, "####X####");
  EXPECT_EQ(state_.swappedBoardKey, "####O####");
  EXPECT_EQ(state_.finalBoardKey, state_.boardKey);
  EXPECT_EQ(state_.keyHistory[1], state_.boardKey);
  EXPECT_EQ(state_.swappedKeyHistory[1], state_.swappedBoardKey);
  EXPECT_EQ(state_.moveHistory[1], "#");  // move 1 is not recorded
  EXPECT_EQ(state_.moveCount, 1);
  EXPECT_EQ(state_.otherMark, "O");
  // X opened this game, so O is to open the next.
  EXPECT_EQ(state_.nextFirstMover, "O");
  EXPECT_EQ(state_.computerXMovedFlag, 1);
  EXPECT_EQ(state_.humanOMovedFlag + state_.humanXMovedFlag + state_.computerOMovedFlag +
                state_.randomOMovedFlag,
            0);
  // The label "(E)= " takes offsets 39 to 43, and the mark comes right behind it.
  EXPECT_EQ(Row(11).substr(44, 1), "X");
}

TEST_F(BoardTest, OnlyTheFirstMoveSetsNextFirstMover) {
  Play({"OA", "XE", "OB"});
  EXPECT_EQ(state_.nextFirstMover, "X");
  EXPECT_EQ(state_.moveHistory[2], "E");
  EXPECT_EQ(state_.moveHistory[3], "B");
  // Histories are indexed by move number: after move 3, O holds A and B and X holds E.
  EXPECT_EQ(state_.keyHistory[3], "OO##X####");
  EXPECT_EQ(state_.swappedKeyHistory[3], "XX##O####");
}

TEST_F(BoardTest, MoveCompletingTwoLinesSetsOnlyItsOwnWinFlag) {
  // X completes A-B-C and A-E-I with A.
  Play({"XB", "OD", "XC", "OF", "XE", "OG", "XI", "OH", "XA"});
  EXPECT_EQ(state_.xWonFlag, 1);
  EXPECT_EQ(state_.oWonFlag, 0);
  EXPECT_EQ(state_.boardFullFlag, 1);  // a ninth move: win and full board at once
}

TEST_F(BoardTest, NinthMoveWithoutLineIsOnlyAFullBoard) {
  // The final rows read XOX, XOO and OXX, with no three equal marks in any direction.
  Play({"XA", "OB", "XC", "OE", "XD", "OF", "XH", "OG", "XI"});
  EXPECT_EQ(state_.xWonFlag, 0);
  EXPECT_EQ(state_.oWonFlag, 0);
  EXPECT_EQ(state_.boardFullFlag, 1);
  EXPECT_EQ(state_.lineStrings[7], "XOO");  // C, E, G
}

TEST_F(BoardTest, LetterThatIsNotOneUpperCaseCellPlacesNothing) {
  for (const char* letter : {"e", " E", "EE", "J", ""}) {
    ResetGame(state_);
    Move('X', letter);
    EXPECT_EQ(state_.boardKey, "#########") << letter;
  }
}

TEST_F(BoardTest, RedrawAfterAnswerNamingTakenCellChangesNoField) {
  Play({"XA"});
  GameState before = state_;
  // The empty mark is what makes this a redraw; the letter still names the taken cell A and must
  // be ignored.
  state_.moverMark = "";
  state_.moveLetter = "A";
  ApplyMove(state_, screen_);
  EXPECT_EQ(state_.moveCount, before.moveCount);
  EXPECT_EQ(state_.keyHistory, before.keyHistory);
  EXPECT_EQ(state_.computerXMovedFlag, before.computerXMovedFlag);
  EXPECT_EQ(state_.boardKey, before.boardKey);
}

TEST_F(BoardTest, WhoJustMovedFlagFollowsGameTypeAndMark) {
  struct Case {
    int16_t gameType;
    char mark;
    // A pointer to member lets each row of the table name the flag it expects, read below with
    // `.*`.
    int16_t GameState::*flag;
  };
  const Case cases[] = {
      {kHumanVsComputer, 'X', &GameState::computerXMovedFlag},
      {kHumanVsComputer, 'O', &GameState::humanOMovedFlag},
      {kComputerVsComputer, 'X', &GameState::computerXMovedFlag},
      {kComputerVsComputer, 'O', &GameState::computerOMovedFlag},
      {kRandomVsComputer, 'X', &GameState::computerXMovedFlag},
      {kRandomVsComputer, 'O', &GameState::randomOMovedFlag},
      {kHumanVsHuman, 'X', &GameState::humanXMovedFlag},
      {kHumanVsHuman, 'O', &GameState::humanOMovedFlag},
  };
  for (const Case& c : cases) {
    ResetGame(state_);
    state_.gameType = c.gameType;
    Move(c.mark, "A");
    EXPECT_EQ(state_.*c.flag, 1) << c.gameType << c.mark;
    // The expected flag already accounts for 1, so a total of 1 shows that no second flag was set.
    int total = state_.humanXMovedFlag + state_.humanOMovedFlag + state_.computerXMovedFlag +
                state_.computerOMovedFlag + state_.randomOMovedFlag;
    EXPECT_EQ(total, 1) << c.gameType << c.mark;
  }
}

}  // namespace
}  // namespace noughts
