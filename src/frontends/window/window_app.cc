#include "frontends/window/window_app.h"

#include <SDL.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "frontends/window/frame.h"
#include "frontends/window/game_window.h"
#include "frontends/window/main_thread_queue.h"
#include "frontends/window/window_frontend.h"
#include "frontends/window/window_keys.h"
#include "shell/game.h"

namespace noughts {
namespace {

constexpr Uint64 kPassMilliseconds = 16;

// Returns false when the window was closed.
bool HandleEvent(const SDL_Event& event, Platform& platform) {
  switch (event.type) {
    case SDL_QUIT:
      platform.RequestClose();
      return false;
    case SDL_KEYDOWN:
      ForwardKeyPress(event.key.keysym.sym, platform);
      return true;
    case SDL_TEXTINPUT:
      for (Key key : KeysFromText(event.text.text)) platform.keys().Push(key);
      return true;
    default:
      return true;
  }
}

// Every 16 ms: window events, then work handed over by the program thread;
// every second pass a new frame. Returns when the program has ended or the
// window was closed.
void RunDisplayLoop(GameWindow& window, Platform& platform, MainThreadQueue& mainThread,
                    const std::atomic<bool>& programEnded) {
  for (uint64_t pass = 0; !programEnded; ++pass) {
    Uint64 passStart = SDL_GetTicks64();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (!HandleEvent(event, platform)) return;
    }
    mainThread.RunPending();
    if (pass % 2 == 1) {
      window.Present(platform.screen().Snapshot(), CursorBlinkOn(SDL_GetTicks64()));
    }
    Uint64 spent = SDL_GetTicks64() - passStart;
    if (spent < kPassMilliseconds) SDL_Delay(static_cast<Uint32>(kPassMilliseconds - spent));
  }
}

int RunWithWindow(GameWindow& window, const std::filesystem::path& folder) {
  MainThreadQueue mainThread;
  WindowFrontend frontend(mainThread, window.sdl());
  Platform platform(frontend, folder);
  std::atomic<bool> programEnded{false};
  int exitCode = 0;
  std::thread programThread([&] {
    exitCode = RunProgram(platform);
    programEnded = true;
  });
  pthread_setname_np(programThread.native_handle(), "ProgramThread");
  SDL_StartTextInput();
  RunDisplayLoop(window, platform, mainThread, programEnded);
  // The program thread stops at the end of its current step; anything it
  // still waits for on this thread is dropped.
  mainThread.Close();
  programThread.join();
  return exitCode;
}

// Lets SDL try only the desktops that are there: with none it would fall back
// to an off-screen window nobody sees. Returns why there is no display, or ""
// when there may be one. A driver the user chose through SDL_VIDEODRIVER stands.
std::string ChooseVideoDrivers() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return "";
  std::string drivers;
  if (std::getenv("DISPLAY") != nullptr) drivers += "x11,";
  if (std::getenv("WAYLAND_DISPLAY") != nullptr) drivers += "wayland,";
  if (drivers.empty()) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  drivers.pop_back();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  return "";
}

}  // namespace

int RunWindowGame(const std::filesystem::path& folder) {
  std::string noDisplay = ChooseVideoDrivers();
  if (noDisplay.empty() && SDL_Init(SDL_INIT_VIDEO) != 0) noDisplay = SDL_GetError();
  if (!noDisplay.empty()) {
    std::fprintf(stderr,
                 "noughts-window: no display to open the game window on (%s); "
                 "the terminal game, noughts, needs none\n",
                 noDisplay.c_str());
    return 1;
  }
  std::string error;
  int exitCode = 1;
  if (auto window = GameWindow::Create(error)) {
    exitCode = RunWithWindow(*window, folder);
  } else {
    std::fprintf(stderr, "noughts-window: cannot open the game window (%s)\n", error.c_str());
  }
  SDL_Quit();
  return exitCode;
}

}  // namespace noughts
