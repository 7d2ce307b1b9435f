#include "frontends/window/game_window.h"

#include "frontends/window/frame.h"

namespace noughts {
namespace {

constexpr const char* kWindowTitle = "KORVALIN - noughts and crosses";

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Create(std::string& error) {
  std::unique_ptr<GameWindow> window(new GameWindow);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // A 640x480 text grid drawn a few times a second needs no graphics card:
  // SDL's software renderer, straight into the window's own X image. A GL
  // renderer (or a GL texture behind the window surface) would start a
  // software-rendering thread per core under a display without one.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Placed in the corner: the game centres it when it starts up.
  window->window_ = SDL_CreateWindow(kWindowTitle, 0, 0, kFrameWidth, kFrameHeight,
                                     SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window->window_ != nullptr) {
    window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (window->renderer_ != nullptr) {
    SDL_RenderSetLogicalSize(window->renderer_, kFrameWidth, kFrameHeight);
    SDL_RenderSetIntegerScale(window->renderer_, SDL_TRUE);
    window->texture_ = SDL_CreateTexture(window->renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, kFrameWidth, kFrameHeight);
  }
  if (window->texture_ == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  // Once the renderer is made: making one may remake the window without it.
  SDL_SetWindowMinimumSize(window->window_, kFrameWidth, kFrameHeight);
  window->frame_.resize(static_cast<size_t>(kFrameWidth) * kFrameHeight);
  return window;
}

GameWindow::~GameWindow() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void GameWindow::Present(const ScreenSnapshot& screen, bool blinkOn) {
  RenderFrame(screen, blinkOn, frame_);
  SDL_UpdateTexture(texture_, nullptr, frame_.data(), kFrameWidth * sizeof(uint32_t));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace noughts
