// The terminal game as a whole: the game runs on its own thread,
// ProgramThread, while the calling thread owns the terminal (see ui_loop.h).
#pragma once

namespace noughts {

// Plays in the terminal on standard input and output, with the learning files
// in the current folder. Returns the exit code; a game closed by a signal
// ends the process as killed by it instead (see
// frontends/process/close_signals.h). Call it before any other thread is
// started.
int RunTerminalGame();

}  // namespace noughts
