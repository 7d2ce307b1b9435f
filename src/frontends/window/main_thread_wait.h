// How the main thread sleeps until there is something for it to do: a window
// event, a wake from another thread, or the end of a timeout.
#pragma once

#include <SDL.h>

#include <memory>

namespace noughts {

class MainThreadWait {
 public:
  // The wait that suits the display `window` is on.
  static std::unique_ptr<MainThreadWait> For(SDL_Window* window);
  virtual ~MainThreadWait() = default;

  // Any thread: the main thread's wait ends now, or its next one at once.
  virtual void Wake() = 0;
  // Main thread: takes the next window event, waiting for one up to
  // `milliseconds`. False when a wake or the timeout came first.
  virtual bool NextEvent(SDL_Event& event, int milliseconds) = 0;
};

}  // namespace noughts
