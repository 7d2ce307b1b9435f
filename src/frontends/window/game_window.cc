#include "frontends/window/game_window.h"

#include "frontends/window/frame.h"

namespace noughts {
namespace {

constexpr const char* kWindowTitle = "KORVALIN - noughts and crosses";

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Create(std::string& error) {
  std::unique_ptr<GameWindow> window(new GameWindow);
  // Placed in the corner: the game centres it when it starts up.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  window->window_ = SDL_CreateWindow(kWindowTitle, 0, 0, kFrameWidth, kFrameHeight,
                                     SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window->window_ != nullptr) {
    SDL_SetWindowMinimumSize(window->window_, kFrameWidth, kFrameHeight);
    window->renderer_ = SDL_CreateRenderer(window->window_, -1, 0);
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
