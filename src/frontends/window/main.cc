// noughts-window: the game in a desktop window. The learning files are kept
// next to the program.
#include <filesystem>

#include "frontends/window/window_app.h"

int main() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  std::filesystem::path folder = error ? std::filesystem::current_path() : program.parent_path();
  return noughts::RunWindowGame(folder);
}
