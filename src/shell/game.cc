#include "shell/game.h"

#include <new>

namespace noughts {

void Game::MainProgram() {
  Phase phase = Phase::kStartUp;
  while (phase != Phase::kEnded) {
    phase = RunPhase(phase);
    platform_.EndOfStep();
  }
}

Phase Game::RunPhase(Phase) { return Phase::kEnded; }

int RunProgram(Platform& platform) {
  int exitCode = 0;
  try {
    Game game(platform);
    game.MainProgram();
  } catch (const ProgramStop&) {
    exitCode = 0;
  } catch (const std::bad_alloc&) {
    platform.frontend().ShowCriticalError("Critical Error #7", "Out of memory");
    exitCode = 1;
  }
  platform.files().CloseAll();
  return exitCode;
}

}  // namespace noughts
