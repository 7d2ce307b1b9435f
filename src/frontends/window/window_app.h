// The desktop window game: SDL's events and the display loop on the main
// thread, the game on the program thread.
#pragma once

#include <filesystem>

namespace noughts {

// Runs the game in a window, with its learning files in `folder`, and returns
// the process's exit code: the game's own, or 1 when no window can be opened.
// A close signal closes the game as the window's close does, and then ends the
// process as killed by it.
int RunWindowGame(const std::filesystem::path& folder);

}  // namespace noughts
