#include "frontends/window/window_app.h"

#include <SDL.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "frontends/process/close_signals.h"
#include "frontends/window/frame.h"
#include "frontends/window/game_window.h"
#include "frontends/window/main_thread_queue.h"
#include "frontends/window/main_thread_wait.h"
#include "frontends/window/window_frontend.h"
#include "frontends/window/window_keys.h"
#include "shell/game.h"

namespace noughts {
namespace {

// While the game runs, how often its screen is looked at for changes: about
// two frames of a 60 Hz display, quick enough to follow the play.
constexpr int kBusyPollMilliseconds = 33;
// While the game waits and no cursor blinks, nothing changes but through an
// event; this only bounds the wait.
constexpr int kIdleWaitMilliseconds = 1000;

// The main thread: window events, work handed over by the program thread, and
// a new frame only when something on it changed (the text screen, the cursor's
// blink phase, or the window's contents were lost). In between it sleeps on
// the window's events.
class DisplayLoop : public BoxHost {
 public:
  DisplayLoop(GameWindow& window, MainThreadQueue& mainThread)
      : window_(window), mainThread_(mainThread) {}

  // Returns when the program has ended or the window was closed.
  void Run(WindowFrontend& frontend, Platform& platform, MainThreadWait& wait,
           const std::atomic<bool>& programEnded) {
    frontend_ = &frontend;
    platform_ = &platform;
    while (!programEnded) {
      SDL_Event event;
      bool gotEvent = wait.NextEvent(event, MillisecondsToWait());
      while (gotEvent) {
        if (!HandleEvent(event)) return;
        gotEvent = SDL_PollEvent(&event) == 1;
      }
      mainThread_.RunPending();
      ShowIfChanged();
    }
  }

  void BeforeBox() override { ShowIfChanged(); }

  void AfterBox() override {
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    framePossiblyLost_ = true;  // the box may have lain over the window
  }

 private:
  // Returns false when the window was closed.
  bool HandleEvent(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        frontend_->Close(*platform_);
        return false;
      case SDL_KEYDOWN:
        HandleKeyPress(event.key.keysym.sym);
        return true;
      case SDL_TEXTINPUT:
        for (Key key : KeysFromText(event.text.text)) frontend_->KeyTyped(key, *platform_);
        return true;
      case SDL_WINDOWEVENT:
        framePossiblyLost_ = true;  // shown, exposed, resized...
        return true;
      default:
        return true;
    }
  }

  void HandleKeyPress(SDL_Keycode code) {
    KeyPressOutcome outcome = ForwardKeyPress(code, *platform_);
    if (outcome.typed) frontend_->KeyTyped(*outcome.typed, *platform_);
    // A key that types a character sends it as the text input right after
    // its press: that character ended the pause too.
    SDL_Event next;
    if (outcome.endedPause &&
        SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT) {
      SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    }
  }

  // The game is still when it waits for a key or holds in a pause, and its
  // screen has not changed since the last look (a pause holds only at the
  // game's next step).
  int MillisecondsToWait() const {
    bool still = (frontend_->GameWaitsForKeys() || platform_->Paused()) && !changedLastPass_;
    if (!still) return kBusyPollMilliseconds;
    if (!shownCursor_) return kIdleWaitMilliseconds;
    return static_cast<int>(kBlinkMilliseconds - SDL_GetTicks64() % kBlinkMilliseconds);
  }

  void ShowIfChanged() {
    ScreenSnapshot screen = platform_->screen().Snapshot();
    bool blinkOn = CursorBlinkOn(SDL_GetTicks64());
    changedLastPass_ = screen.version != shownVersion_;
    bool blinkChanged = screen.cursorVisible && blinkOn != shownBlinkOn_;
    if (!changedLastPass_ && !blinkChanged && !framePossiblyLost_) return;
    window_.Present(screen, blinkOn);
    shownVersion_ = screen.version;
    shownBlinkOn_ = blinkOn;
    shownCursor_ = screen.cursorVisible;
    framePossiblyLost_ = false;
  }

  GameWindow& window_;
  MainThreadQueue& mainThread_;
  WindowFrontend* frontend_ = nullptr;
  Platform* platform_ = nullptr;
  uint64_t shownVersion_ = 0;
  bool shownBlinkOn_ = false;
  bool shownCursor_ = false;
  bool changedLastPass_ = true;
  bool framePossiblyLost_ = true;
};

// The main thread takes a close signal as the window's close. When it cannot
// see it, inside an error box's own loop, the watch ends the process itself.
void StartCloseWatch(CloseSignalWatch& closeWatch, Platform& platform, MainThreadWait& wait) {
  auto close = [&wait] {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    wait.Wake();
  };
  closeWatch.Start({.close = close,
                    .finishWork = [&platform] { return platform.FinishDeferredWork(); },
                    .endNow = EndAsSignalled});
}

// The other threads are gone when this returns: the close watch has stopped
// and the program thread ended, so nothing wakes the main thread any more.
int RunWithWindow(GameWindow& window, const std::filesystem::path& folder,
                  CloseSignalWatch& closeWatch) {
  std::unique_ptr<MainThreadWait> wait = MainThreadWait::For(window.sdl());
  auto wakeMainThread = [&wait] { wait->Wake(); };
  MainThreadQueue mainThread(wakeMainThread);
  DisplayLoop loop(window, mainThread);
  WindowFrontend frontend(mainThread, window.sdl(), loop, wakeMainThread);
  Platform platform(frontend, folder);
  StartCloseWatch(closeWatch, platform, *wait);
  std::atomic<bool> programEnded{false};
  int exitCode = 0;
  std::thread programThread([&] {
    exitCode = RunProgram(platform);
    programEnded = true;
    wait->Wake();
  });
  pthread_setname_np(programThread.native_handle(), "ProgramThread");
  SDL_StartTextInput();
  loop.Run(frontend, platform, *wait, programEnded);
  // The program thread stops at the end of its current step; anything it
  // still waits for on this thread is dropped.
  mainThread.Close();
  programThread.join();
  closeWatch.Stop();
  return exitCode;
}

// The displays the environment names, such as "DISPLAY=:0"; "" for none.
std::string NamedDisplays() {
  std::string named;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr) continue;
    if (!named.empty()) named += " and ";
    named += std::string(variable) + "=" + value;
  }
  return named;
}

// Lets SDL try only the desktops that are there: with none it would fall back
// to an off-screen window nobody sees. Returns false when there is none. A
// driver the user chose through SDL_VIDEODRIVER stands.
bool ChooseVideoDrivers() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return true;
  std::string drivers;
  if (std::getenv("DISPLAY") != nullptr) drivers += "x11,";
  if (std::getenv("WAYLAND_DISPLAY") != nullptr) drivers += "wayland,";
  if (drivers.empty()) return false;
  drivers.pop_back();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  return true;
}

// How to start the terminal game, built next to this program: from the
// current folder when it lies below it ("./build/noughts"), else by its full
// path.
std::string TerminalGameCommand(const std::filesystem::path& folder) {
  std::filesystem::path program = folder / "noughts";
  std::error_code error;
  std::filesystem::path here = std::filesystem::current_path(error);
  std::filesystem::path below = error ? program : program.lexically_relative(here);
  if (below.empty() || below.is_absolute() || *below.begin() == "..") return program.string();
  return (std::filesystem::path(".") / below).string();
}

// Why the game window cannot be opened, which display it tried, and where
// to play instead: one line.
void ReportNoDisplay(const std::filesystem::path& folder, bool driverChosen) {
  std::string why;
  if (!driverChosen) {
    why = "no display to open the game window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
  } else if (std::getenv("SDL_VIDEODRIVER") != nullptr) {
    why = std::string("cannot open a display (SDL: ") + SDL_GetError() + ")";
  } else {
    why = "cannot open the display " + NamedDisplays() + " (SDL: " + SDL_GetError() + ")";
  }
  std::fprintf(stderr, "noughts-window: %s; the terminal game, %s, needs no display\n", why.c_str(),
               TerminalGameCommand(folder).c_str());
}

// The exit code; the watch has stopped by then.
int RunWithSdl(const std::filesystem::path& folder, CloseSignalWatch& closeWatch) {
  bool driverChosen = ChooseVideoDrivers();
  if (!driverChosen || SDL_Init(SDL_INIT_VIDEO) != 0) {
    ReportNoDisplay(folder, driverChosen);
    return 1;
  }
  std::string error;
  int exitCode = 1;
  if (auto window = GameWindow::Create(error)) {
    exitCode = RunWithWindow(*window, folder, closeWatch);
  } else {
    std::fprintf(stderr, "noughts-window: cannot open the game window (%s)\n", error.c_str());
  }
  SDL_Quit();
  return exitCode;
}

}  // namespace

int RunWindowGame(const std::filesystem::path& folder) {
  // Before SDL_Init, whose threads then keep the close signals blocked.
  CloseSignalWatch closeWatch;
  // SDL would turn INT and TERM into a window close, and so into status 0.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  int exitCode = RunWithSdl(folder, closeWatch);
  // Stopped already once a window was open; a signal that came since counts too.
  return ExitCodeUnlessSignalled(exitCode, closeWatch.Stop());
}

}  // namespace noughts
