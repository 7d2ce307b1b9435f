// The terminal game, `noughts`: plays in the terminal it is started in, with
// its learning files next to the program.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "frontends/terminal/terminal_game.h"

namespace {

// The learning files live next to the program, wherever it is started from.
bool ChangeToProgramFolder(const char* argv0, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code failure;
  fs::path program = fs::read_symlink("/proc/self/exe", failure);
  if (failure && argv0 != nullptr) program = fs::absolute(argv0, failure);
  fs::path folder = program.parent_path();
  if (failure || folder.empty()) return true;  // nothing better than where we are
  fs::current_path(folder, failure);
  if (failure) error = "cannot change to the program's folder " + folder.string();
  return !failure;
}

}  // namespace

int main(int, char** argv) {
  std::string error;
  if (!ChangeToProgramFolder(argv[0], error)) {
    std::fprintf(stderr, "noughts: %s\n", error.c_str());
    return 1;
  }
  return noughts::RunTerminalGame();
}
