// The terminal game: the game runs on its own thread, ProgramThread, while the
// main thread owns the terminal (see ui_loop.h).
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "frontends/terminal/close_signals.h"
#include "frontends/terminal/terminal_session.h"
#include "frontends/terminal/ui_loop.h"
#include "platform/platform.h"
#include "platform/ui_thread_frontend.h"
#include "shell/game.h"

namespace noughts {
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

std::thread StartProgramThread(Platform& platform, UiThreadFrontend& frontend, int& exitCode) {
  TerminalSession::SignalsBlockedForNewThreads blocked;
  std::thread thread([&platform, &frontend, &exitCode] {
    exitCode = RunProgram(platform);
    frontend.ProgramEnded();
  });
  pthread_setname_np(thread.native_handle(), "ProgramThread");
  return thread;
}

int Run(const char* argv0) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "noughts: start it in a terminal window of at least 80x30.\n");
    return 1;
  }
  std::string error;
  if (!ChangeToProgramFolder(argv0, error)) {
    std::fprintf(stderr, "noughts: %s\n", error.c_str());
    return 1;
  }
  UiThreadFrontend frontend;
  Platform platform(frontend, ".");
  CloseSignalWatch closeWatch([&] { frontend.Close(platform); },
                              [&] { return platform.FinishDeferredWork(); },
                              [](int signal) {
                                // The UI thread is stuck on the terminal.
                                TerminalSession::RestoreWithoutWaiting();
                                EndAsSignalled(signal);
                              });
  std::unique_ptr<TerminalSession> session = TerminalSession::Open(error);
  if (!session) {
    std::fprintf(stderr, "noughts: %s\n", error.c_str());
    return 1;
  }
  int exitCode = 0;
  std::thread programThread = StartProgramThread(platform, frontend, exitCode);
  RunUiLoop(*session, frontend, platform);
  programThread.join();
  session.reset();  // the terminal as it was found
  if (int signal = closeWatch.SignalTaken()) EndAsSignalled(signal);
  return exitCode;
}

}  // namespace
}  // namespace noughts

int main(int, char** argv) {
  return noughts::Run(argv[0]);
}
