// The SDL window, renderer and streaming texture that show the text screen.
// Main thread only. The picture is 640x480; a larger window shows it at the
// largest whole multiple that fits, with sharp pixels.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/text_screen.h"

namespace noughts {

class GameWindow {
 public:
  // The window starts hidden: the game shows it at start-up. Returns nullptr
  // and sets `error` when SDL cannot make it.
  static std::unique_ptr<GameWindow> Create(std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  SDL_Window* sdl() const { return window_; }
  // Draws `screen` with the cursor in the given blink phase and shows it.
  void Present(const ScreenSnapshot& screen, bool blinkOn);

 private:
  GameWindow() = default;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<uint32_t> frame_;
};

}  // namespace noughts
