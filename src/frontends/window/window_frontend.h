// The game's platform services in the desktop window. Its calls come on the
// program thread; whatever touches SDL is handed to the main thread.
#pragma once

#include <SDL.h>

#include <functional>

#include "frontends/window/main_thread_queue.h"
#include "platform/key_waiting_frontend.h"

namespace noughts {

// The main thread's side of an error box.
class BoxHost {
 public:
  // Just before the box opens: the window shows the screen as it stands.
  virtual void BeforeBox() = 0;
  // Once it is answered: keys typed at the game window meanwhile are dropped,
  // since the box owned the keyboard.
  virtual void AfterBox() = 0;

 protected:
  ~BoxHost() = default;
};

class WindowFrontend : public KeyWaitingFrontend {
 public:
  // `window` must outlive the program thread. `wakeMainThread` rouses the
  // main thread from its wait for window events, from any thread.
  WindowFrontend(MainThreadQueue& mainThread, SDL_Window* window, BoxHost& boxHost,
                 std::function<void()> wakeMainThread)
      : mainThread_(mainThread),
        window_(window),
        boxHost_(boxHost),
        wakeMainThread_(std::move(wakeMainThread)) {}

  // --- Program thread.
  // A close of the box, or of the window before the box could be shown,
  // answers No.
  ErrorChoice AskUnhandledError(const std::string& title, const std::string& message) override;
  void ShowCriticalError(const std::string& title, const std::string& message) override;
  void HideGameWindow() override;
  void ShowGameWindow() override;
  // The window exists from before the program thread starts; this returns once
  // the main thread has centred it.
  void CenterGameWindow() override;

  // --- Main thread.
  // A key for the game's questions, handed over by the rule of KeyHandOver:
  // none is lost while an answer is read; one typed during the game's pauses
  // may be dropped when the key buffer is full.
  void KeyTyped(Key key, Platform& platform);
  // The window close: the game stops at the end of its current step.
  void Close(Platform& platform);

 private:
  // The main thread then shows the screen the game has left still.
  void GameGoesStill() override { wakeMainThread_(); }
  void RunBox(const std::function<void()>& showBox);

  MainThreadQueue& mainThread_;
  SDL_Window* window_;
  BoxHost& boxHost_;
  std::function<void()> wakeMainThread_;
};

}  // namespace noughts
