/*
 * Drives the program as a loop over phases: RunPhase runs the current one, and its return value
 * picks the next. The opening phases put up the title and ask for game count and speed; without a
 * valid game type, control then goes through the menu and the option questions to the choice of
 * first mover. From there the turn phases take over, and later games of a series re-enter at
 * StartGame. The phases pass data through state_, where typed answers are stored directly, and
 * RunProgram turns the ways out of the loop into an exit code.
 */
#include "shell/game.h"

#include <new>

#include "shell/board.h"

namespace noughts {
namespace {

constexpr const char* kOxRow = "OXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXOXO";
// The banner lines are printed from column 10 and carry their own indent.
constexpr const char* kTitleLine = "            KV NOUGHTS AND CROSSES FOR THE 3X3 BOARD  ";
constexpr const char* kSloganLine = "             KORVALIN, THE UNBEATABLE 3X3 CHAMPION!! ";
constexpr const char* kVersionLine = "                        VERSION 17.12.2026 ";
constexpr const char* kCreditLine = "                WRITTEN BY THE KORVALIN WORKSHOP ";
constexpr const char* kSignOffLine = "   GOOD LUCK HUMAN, YOU WILL NEED EVERY BIT OF IT. GOODBYE ";
constexpr const char* kHashRow =
    " ############################################################################## ";

// Member pointers let an entry name fields of GameState without an instance; AskOptions applies
// them to state_.
struct OptionQuestion {
  const char* prompt;
  std::string GameState::*field;
  std::string GameState::*copy;  // nullptr when the answer is not copied
};

// One answer serves both players here: an N stored in useXLearning is copied to useOLearning too.
constexpr OptionQuestion kUseLearning{
    " DO YOU WANT TO USE THE LEARNING AI (ENTER = YES) OR (N FOR NO) ", &GameState::useXLearning,
    &GameState::useOLearning};
constexpr OptionQuestion kSaveLearning{
    " DO YOU WANT TO SAVE THE LEARNING AI (ENTER = YES) OR (N FOR NO) ", &GameState::saveXLearning,
    &GameState::saveOLearning};
constexpr OptionQuestion kUseOLearning{
    " DO YOU WANT TO USE THE KORVALINO LEARNING AI (ENTER = YES) OR (N FOR NO) ",
    &GameState::useOLearning, nullptr};
constexpr OptionQuestion kSaveOLearning{
    " DO YOU WANT TO SAVE THE KORVALINO LEARNING AI (ENTER = YES) OR (N FOR NO) ",
    &GameState::saveOLearning, nullptr};
constexpr OptionQuestion kUseXLearning{
    " DO YOU WANT TO USE THE KORVALINX LEARNING AI (ENTER = YES) OR (N FOR NO) ",
    &GameState::useXLearning, nullptr};
constexpr OptionQuestion kSaveXLearning{
    " DO YOU WANT TO SAVE THE KORVALINX LEARNING AI (ENTER = YES) OR (N FOR NO) ",
    &GameState::saveXLearning, nullptr};
constexpr OptionQuestion kUseXAi{
    " DO YOU WANT TO USE THE KORVALINX AI (ENTER = YES) OR (N FOR NO) ", &GameState::useXAi,
    nullptr};
constexpr OptionQuestion kUseOAi{
    " DO YOU WANT TO USE THE KORVALINO AI (ENTER = YES) OR (N FOR NO) ", &GameState::useOAi,
    nullptr};

// The list order is the order of asking; a type outside 1..4 gives no questions.
std::vector<OptionQuestion> QuestionsFor(int16_t gameType) {
  switch (gameType) {
    case kHumanVsComputer:
    case kRandomVsComputer:
      return {kUseLearning, kSaveLearning, kUseXAi};
    case kComputerVsComputer:
      return {kUseOLearning, kSaveOLearning, kUseXLearning, kSaveXLearning, kUseOAi, kUseXAi};
    case kHumanVsHuman:
      return {kSaveLearning};
    default:
      return {};
  }
}

}  // namespace

void Game::MainProgram() {
  Phase phase = Phase::kStartUp;
  while (phase != Phase::kEnded) {
    phase = RunPhase(phase);
    // A close stops the game at the end of a step, so each phase ends one here; the question loops
    // inside phases do the same for each repeat.
    platform_.EndOfStep();
  }
}

Phase Game::RunPhase(Phase phase) {
  switch (phase) {
    case Phase::kStartUp:
      return StartUp();
    case Phase::kTitleScreen:
      return TitleScreen();
    case Phase::kAskGameCount:
      return AskGameCount();
    case Phase::kAskPlaySpeed:
      return AskPlaySpeed();
    case Phase::kStartGame:
      return StartGame();
    case Phase::kEngineRoomMenu:
      return EngineRoomMenu();
    case Phase::kAskOptions:
      return AskOptions();
    case Phase::kAskFirstMover:
      return AskFirstMover();
    case Phase::kDrawFirstMover:
      return DrawFirstMover();
    case Phase::kHumanXTurn:
      return HumanTurn(kMarkX);
    case Phase::kHumanOTurn:
      return HumanTurn(kMarkO);
    case Phase::kComputerXTurn:
      return ComputerTurn(kMarkX);
    case Phase::kComputerOTurn:
      return ComputerTurn(kMarkO);
    case Phase::kRandomOTurn:
      return RandomOTurn();
    case Phase::kEndOfGame:
      return EndOfGame();
    case Phase::kSeriesSummary:
      return SeriesSummary();
    case Phase::kEnded:
      return Phase::kEnded;
  }
  // Reached only with a value outside the enumerators, which then ends the loop.
  return Phase::kEnded;
}

// --- Helpers shared by the phases.

bool Game::GameOver() const {
  return state_.xWonFlag == 1 || state_.oWonFlag == 1 || state_.boardFullFlag == 1;
}

void Game::DrawRandom(float k) {
  state_.randomPick = platform_.DrawRandom(k);
}

void Game::ApplyMove() {
  // The qualifier is needed: inside the class the plain name finds this member, which takes no
  // arguments.
  noughts::ApplyMove(state_, screen_);
}

void Game::Redraw() {
  // An empty moverMark makes ApplyMove return right after drawing, so no move is counted or
  // judged.
  state_.moverMark.clear();
  ApplyMove();
}

// The turn that opens a game when `mark` moves first.
Phase Game::FirstMoverTurn(char mark) const {
  // X is a human only in type 4; O is a human in types 1 and 4, which share the default branch
  // below.
  if (mark == kMarkX) {
    return state_.gameType == kHumanVsHuman ? Phase::kHumanXTurn : Phase::kComputerXTurn;
  }
  switch (state_.gameType) {
    case kComputerVsComputer:
      return Phase::kComputerOTurn;
    case kRandomVsComputer:
      return Phase::kRandomOTurn;
    default:
      return Phase::kHumanOTurn;
  }
}

// --- Start-up, title and questions.

Phase Game::StartUp() {
  platform_.HideGameWindow();
  platform_.ShowGameWindow();
  platform_.SetScreenMode();
  platform_.DelaySeconds(0.05);
  platform_.CenterGameWindow();
  platform_.ClearScreen();
  return Phase::kTitleScreen;
}

Phase Game::TitleScreen() {
  auto banner = [&](const char* line, int blankLinesAfter) {
    screen_.PrintLine({Tab(90), Text(line)});
    screen_.PrintBlankLines(blankLinesAfter);
  };
  screen_.PrintBlankLines(2);
  screen_.PrintLine({Tab(11), Text(kOxRow)});
  screen_.PrintBlankLines(2);
  banner(kTitleLine, 2);
  banner(kSloganLine, 2);
  banner(kVersionLine, 2);
  banner(kCreditLine, 3);
  banner(kSignOffLine, 2);
  screen_.PrintLine({Tab(11), Text(kOxRow)});
  screen_.PrintBlankLines(2);
  // The typed text is dropped: whatever comes before Enter starts the program.
  std::string ignored;
  Ask(" PRESS (ENTER) TO START PROGRAM! ", ignored);
  platform_.ClearScreen();
  return Phase::kAskGameCount;
}

Phase Game::AskGameCount() {
  // EndOfGame counts gamesLeft down and starts another game while it is above zero, so a series
  // needs a positive count here.
  do {
    platform_.ClearScreen();
    screen_.PrintBlankLines(2);
    Ask(" ENTER HOW MANY GAMES TO PLAY ", state_.gamesLeft);
    platform_.EndOfStep();
  } while (state_.gamesLeft <= 0);
  return Phase::kAskPlaySpeed;
}

Phase Game::AskPlaySpeed() {
  do {
    platform_.ClearScreen();
    screen_.PrintBlankLines(2);
    Ask(" ENTER THE PLAY SPEED (ENTER) = DEFAULT 123456789 ", state_.playSpeed);
    // The default goes in before the loop test, so 0 becomes 123456789 and is accepted, while -5
    // is asked again.
    if (state_.playSpeed == 0) state_.playSpeed = 123456789;
    platform_.EndOfStep();
  } while (state_.playSpeed <= 0);
  return Phase::kStartGame;
}

Phase Game::StartGame() {
  platform_.ClearScreen();
  ResetGame(state_);
  // A valid type skips the menu and the option questions, so the next game of a series opens at
  // once.
  if (state_.gameType < 1 || state_.gameType > 4) return Phase::kEngineRoomMenu;
  ApplyMove();  // moverMark and moveLetter are "": draws the empty board
  // Any value but "X" in nextFirstMover gives O the opening.
  return FirstMoverTurn(state_.nextFirstMover == "X" ? kMarkX : kMarkO);
}

Phase Game::EngineRoomMenu() {
  for (;;) {
    platform_.ClearScreen();
    screen_.PrintBlankLines(2);
    screen_.PrintLine({Text(kHashRow)});
    screen_.PrintBlankLines(2);
    screen_.PrintLine({Text("                               <( THE ENGINE ROOM )> ")});
    screen_.PrintBlankLines(2);
    screen_.PrintLine(
        {Text("           HUMAN(O) V KORVALIN(X) = 1    :   KORVALIN(O) V KORVALIN(X) = 2 ")});
    screen_.PrintBlankLines(1);
    screen_.PrintLine(
        {Text("           RANDOM(O) V KORVALIN(X) = 3   :   HUMAN(O) V HUMAN(X) = 4 ")});
    screen_.PrintBlankLines(2);
    screen_.PrintLine({Text(kHashRow)});
    screen_.PrintBlankLines(1);
    Ask("                          ENTER THE GAME TYPE... ", state_.gameType);
    if (state_.gameType >= 1 && state_.gameType <= 4) return Phase::kAskOptions;
    platform_.EndOfStep();
  }
}

Phase Game::AskOptions() {
  for (const OptionQuestion& question : QuestionsFor(state_.gameType)) {
    // A reference into state_, so the default and the capital N below are written straight to the
    // field.
    std::string& answer = state_.*question.field;
    screen_.PrintBlankLines(1);
    Ask(question.prompt, answer);
    if (answer.empty()) answer = "Y";
    if (answer == "n") answer = "N";
    bool yesOrNo = answer == "Y" || answer == "N";
    if (question.copy != nullptr && yesOrNo) state_.*question.copy = answer;
    // Other text abandons the list; answers already stored stay in state_, and a valid type from
    // the menu starts again at the first question.
    if (!yesOrNo) return Phase::kEngineRoomMenu;
    platform_.EndOfStep();
  }
  // Types 1 and 4 ask who opens; types 2 and 3 leave it to a draw.
  bool humanChooses = state_.gameType == kHumanVsComputer || state_.gameType == kHumanVsHuman;
  return humanChooses ? Phase::kAskFirstMover : Phase::kDrawFirstMover;
}

Phase Game::AskFirstMover() {
  const char* prompt = state_.gameType == kHumanVsHuman
                           ? " ENTER WHO MOVES FIRST!  HUMAN(O) = O  HUMAN(X) = X  "
                           : " ENTER WHO MOVES FIRST!  HUMAN(O) = O  KORVALIN(X) = X  ";
  for (;;) {
    platform_.ClearScreen();
    screen_.PrintBlankLines(2);
    Ask(prompt, state_.firstMoverAnswer);
    std::string& answer = state_.firstMoverAnswer;
    if (answer == "o") answer = "O";
    if (answer == "x") answer = "X";
    if (answer == "O" || answer == "X") {
      // The question cleared the screen, so the board has to be drawn again before the first turn.
      Redraw();
      return FirstMoverTurn(answer[0]);
    }
    platform_.EndOfStep();
  }
}

Phase Game::DrawFirstMover() {
  for (;;) {
    platform_.ClearScreen();
    // The draw gives 1..8: 3 opens with X, 6 with O, and any other number draws again, so each
    // mark has one value. A retry uses up one more random number.
    DrawRandom(8);
    if (state_.randomPick == 3 || state_.randomPick == 6) {
      Redraw();
      return FirstMoverTurn(state_.randomPick == 3 ? kMarkX : kMarkO);
    }
    platform_.EndOfStep();
  }
}

int RunProgram(Platform& platform) {
  int exitCode = 0;
  try {
    // Game lives inside the try block, so its state is already destroyed when the out-of-memory
    // box is shown.
    Game game(platform);
    game.MainProgram();
  } catch (const ProgramStop&) {
    exitCode = 0;
  } catch (const std::bad_alloc&) {
    platform.frontend().ShowCriticalError("Critical Error #7", "Out of memory");
    exitCode = 1;
  }
  // Placed after the handlers so that a quit, a stop and an out-of-memory end all close the files.
  platform.files().CloseAll();
  return exitCode;
}

}  // namespace noughts
