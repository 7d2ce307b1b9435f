#include "frontends/window/main_thread_wait.h"

#include <SDL_syswm.h>

#if defined(NOUGHTS_WINDOW_X11)
#include <X11/Xlib.h>
#include <poll.h>

#include <stdexcept>

#include "platform/wake_descriptor.h"
#endif

namespace noughts {
namespace {

// SDL's own wait. Another thread wakes it with an event; SDL passes that on
// through the display server when the main thread is asleep in the wait.
class SdlWait : public MainThreadWait {
 public:
  void Wake() override {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
  }

  bool NextEvent(SDL_Event& event, int milliseconds) override {
    return SDL_WaitEventTimeout(&event, milliseconds) == 1 && event.type != SDL_USEREVENT;
  }
};

#if defined(NOUGHTS_WINDOW_X11)
// On X, SDL's wait would be woken by an event sent to the game window over a
// second connection to the X server. The server may carry that out after the
// window is gone, and then reports an error that Xlib ends the process on.
// So the main thread sleeps on the X connection and on a wake of its own, and
// nothing is ever sent to the window.
class X11Wait : public MainThreadWait {
 public:
  explicit X11Wait(Display* display) : display_(display) {}

  void Wake() override { wakes_.Wake(); }

  bool NextEvent(SDL_Event& event, int milliseconds) override {
    if (SDL_PollEvent(&event) == 1) return true;
    // Xlib may hold events it read while SDL drew, with nothing left on the
    // connection to wake a poll; this flushes, reads and counts them.
    if (XEventsQueued(display_, QueuedAfterFlush) == 0) {
      pollfd watched[] = {{ConnectionNumber(display_), POLLIN, 0}, {wakes_.fd(), POLLIN, 0}};
      poll(watched, 2, milliseconds);
      wakes_.Drain();
    }
    return SDL_PollEvent(&event) == 1;
  }

 private:
  Display* display_;
  WakeDescriptor wakes_;
};
#endif

}  // namespace

std::unique_ptr<MainThreadWait> MainThreadWait::For([[maybe_unused]] SDL_Window* window) {
#if defined(NOUGHTS_WINDOW_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    try {
      return std::make_unique<X11Wait>(info.info.x11.display);
    } catch (const std::runtime_error&) {
      // No descriptor to be had: SDL's own wait still serves.
    }
  }
#endif
  return std::make_unique<SdlWait>();
}

}  // namespace noughts
