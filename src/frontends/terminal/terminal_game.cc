#include "frontends/terminal/terminal_game.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "frontends/process/close_signals.h"
#include "frontends/terminal/terminal_session.h"
#include "frontends/terminal/ui_loop.h"
#include "platform/platform.h"
#include "platform/ui_thread_frontend.h"
#include "shell/game.h"

namespace noughts {
namespace {

std::thread StartProgramThread(Platform& platform, UiThreadFrontend& frontend, int& exitCode) {
  TerminalSession::SignalsBlockedForNewThreads blocked;
  std::thread thread([&platform, &frontend, &exitCode] {
    exitCode = RunProgram(platform);
    frontend.ProgramEnded();
  });
  pthread_setname_np(thread.native_handle(), "ProgramThread");
  return thread;
}

}  // namespace

int RunTerminalGame() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "noughts: start it in a terminal window of at least 80x30.\n");
    return 1;
  }
  UiThreadFrontend frontend;
  Platform platform(frontend, ".");
  // Before any thread; it stops before the frontend and the platform go.
  CloseSignalWatch closeWatch;
  closeWatch.Start({.close = [&] { frontend.Close(platform); },
                    .finishWork = [&] { return platform.FinishDeferredWork(); },
                    .endNow =
                        [](int signal) {
                          // The UI thread is stuck on the terminal.
                          TerminalSession::RestoreWithoutWaiting();
                          EndAsSignalled(signal);
                        }});
  std::string error;
  std::unique_ptr<TerminalSession> session = TerminalSession::Open(error);
  if (!session) {
    std::fprintf(stderr, "noughts: %s\n", error.c_str());
    return 1;
  }
  int exitCode = 0;
  std::thread programThread = StartProgramThread(platform, frontend, exitCode);
  bool hungUp = RunUiLoop(*session, frontend, platform);
  programThread.join();
  session.reset();  // the terminal as it was found; the watch may have to end a stuck restore
  int signal = closeWatch.Stop();
  // A terminal that went away is a hang-up, whether or not its signal came.
  if (signal == 0 && hungUp) signal = SIGHUP;
  return ExitCodeUnlessSignalled(exitCode, signal);
}

}  // namespace noughts
