/*
 * Carries the program thread's window and error-box calls to the main thread, and the main
 * thread's keys and window close to the game. Boxes and window calls go through RunAndWait, so
 * each returns only once its task has run or the queue has closed. Keys are taken under mutex_,
 * and a close notifies changed_ to release a waiting thread.
 */
#include "frontends/window/window_frontend.h"

#include <chrono>
#include <ctime>
#include <vector>

namespace noughts {
namespace {

constexpr int kYesButton = 1;
constexpr int kNoButton = 0;

int ShowBox(SDL_Window* parent, const std::string& title, const std::string& message,
            const std::vector<SDL_MessageBoxButtonData>& buttons) {
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  box.window = parent;
  box.title = title.c_str();
  box.message = message.c_str();
  box.numbuttons = static_cast<int>(buttons.size());
  box.buttons = buttons.data();
  int pressed = -1;  // stays -1 when the box is closed
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return -1;
  return pressed;
}

}  // namespace

void WindowFrontend::KeyTyped(Key key, Platform& platform) {
  std::lock_guard lock(mutex_);
  if (TakeKey(key, platform)) KeysHandedOver();
}

void WindowFrontend::Close(Platform& platform) {
  platform.RequestClose();
  { std::lock_guard lock(mutex_); }  // a waiter has checked the close before, or sees it now
  changed_.notify_all();
}

// The tasks may capture the caller's locals by reference: RunAndWait does not return while its
// task could still run.
void WindowFrontend::RunBox(const std::function<void()>& showBox) {
  mainThread_.RunAndWait([&] {
    boxHost_.BeforeBox();
    showBox();
    boxHost_.AfterBox();
  });
}

ErrorChoice WindowFrontend::AskUnhandledError(const std::string& title,
                                              const std::string& message) {
  // Enter presses Yes and Escape No, as in the usual system boxes.
  std::vector<SDL_MessageBoxButtonData> buttons{
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYesButton, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNoButton, "No"}};
  // Still -1 if the queue closes before the box opens; a box that fails to open gives -1 too, and
  // both count as No.
  int pressed = -1;
  RunBox([&] { pressed = ShowBox(window_, title, message, buttons); });
  return pressed == kYesButton ? ErrorChoice::kYes : ErrorChoice::kNo;
}

void WindowFrontend::ShowCriticalError(const std::string& title, const std::string& message) {
  // One button carries both flags, so Enter and Escape alike dismiss the box.
  std::vector<SDL_MessageBoxButtonData> buttons{
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"}};
  RunBox([&] { ShowBox(window_, title, message, buttons); });
}

void WindowFrontend::HideGameWindow() {
  mainThread_.RunAndWait([&] { SDL_HideWindow(window_); });
}

void WindowFrontend::ShowGameWindow() {
  mainThread_.RunAndWait([&] { SDL_ShowWindow(window_); });
}

void WindowFrontend::CenterGameWindow() {
  mainThread_.RunAndWait(
      [&] { SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED); });
}

}  // namespace noughts
