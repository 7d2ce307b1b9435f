// The game's platform services in the desktop window. Its calls come on the
// program thread; whatever touches SDL is handed to the main thread.
#pragma once

#include <SDL.h>

#include "platform/platform.h"
#include "frontends/window/main_thread_queue.h"

namespace noughts {

class WindowFrontend : public Frontend {
 public:
  // `window` must outlive the program thread.
  WindowFrontend(MainThreadQueue& mainThread, SDL_Window* window)
      : mainThread_(mainThread), window_(window) {}

  // Keys arrive from the main thread; this polls every 10 ms.
  void WaitForKeys(Platform& platform) override;
  // A close of the box, or of the window before the box could be shown,
  // answers No.
  ErrorChoice AskUnhandledError(const std::string& title, const std::string& message) override;
  void ShowCriticalError(const std::string& title, const std::string& message) override;
  void HideGameWindow() override;
  void ShowGameWindow() override;
  // The window exists from before the program thread starts; this returns once
  // the main thread has centred it.
  void CenterGameWindow() override;

 private:
  MainThreadQueue& mainThread_;
  SDL_Window* window_;
};

}  // namespace noughts
