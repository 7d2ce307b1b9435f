// MainProgram and its phases, driven as a state machine: each phase runs to
// its end and names the phase that follows, so no number of turns, games,
// questions asked again or restarts grows the stack.
#pragma once

#include "platform/platform.h"
#include "state/game_state.h"

namespace noughts {

enum class Phase {
  kStartUp,
  kTitleScreen,
  kAskGameCount,
  kAskPlaySpeed,
  kStartGame,
  kEngineRoomMenu,
  kAskOptions,
  kAskFirstMover,
  kDrawFirstMover,
  kHumanXTurn,
  kHumanOTurn,
  kComputerXTurn,
  kComputerOTurn,
  kRandomOTurn,
  kEndOfGame,
  kSeriesSummary,
  kEnded,  // EndProgram has run: the process ends with exit code 0
};

class Game {
 public:
  explicit Game(Platform& platform) : platform_(platform) {}

  // Runs the phases from StartUp until the user quits. A window close or an
  // error box answered No leaves by ProgramStop.
  void MainProgram();
  // Runs one phase and returns the one that follows.
  Phase RunPhase(Phase phase);

  GameState& state() { return state_; }
  Platform& platform() { return platform_; }

 private:
  // Start-up, title and questions.
  Phase StartUp();
  Phase TitleScreen();
  Phase AskGameCount();
  Phase AskPlaySpeed();
  Phase StartGame();
  Phase EngineRoomMenu();
  Phase AskOptions();
  Phase AskFirstMover();
  Phase DrawFirstMover();
  // Turns.
  Phase HumanTurn(char mark);
  Phase ComputerTurn(char mark);
  Phase RandomOTurn();
  void FirstMovePick();
  void SpeedDelay();
  void PrintThinkingLine(const char* label);
  // End of a game and of a series.
  Phase EndOfGame();
  Phase SeriesSummary();
  void SaveWonGame(char winner);
  void CountLearnedForSummary();

  bool GameOver() const;
  void DrawRandom(float k);
  void Redraw();
  void ApplyMove();
  // A question: its prompt and "? ", then the typed answer into `field`.
  template <typename Field>
  void Ask(const char* prompt, Field& field) {
    screen_.PrintPrompt(prompt);
    platform_.ReadTypedLine(field);
  }
  Phase FirstMoverTurn(char mark) const;

  Platform& platform_;
  TextScreen& screen_ = platform_.screen();
  GameState state_;
};

// The pause between moves: playSpeed passes of delayCounter, each a step that
// a close can end. It counts rather than waits, so its length is the machine's.
void SpeedDelay(GameState& state, Platform& platform);

// Runs MainProgram on the calling thread (the program thread) to its end and
// returns the process's exit code: 0 when the user quit, the window was closed
// or an error box was answered No; 1 after a critical error. Every file is
// closed on return.
int RunProgram(Platform& platform);

}  // namespace noughts
