// What a test does to the window as a person, or a window manager, would:
// find it, type into it, take a picture of it, resize and close it. Talks
// to the X server directly (Xlib and XTest).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct _XDisplay;

namespace noughts::testing {

using XWindowId = unsigned long;

// Pixels as 0x00RRGGBB, row by row.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool viewable = false;
};

class XClient {
 public:
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool connected() const { return display_ != nullptr; }

  // The shown top-level window whose title starts with `title`, waiting for
  // it up to `timeout`; 0 when none appeared. A window that is made but not
  // shown does not count: SDL may replace it by a new one (when its renderer
  // needs other window settings), and only a shown window takes keys.
  XWindowId FindWindow(std::string_view title, std::chrono::milliseconds timeout);
  std::string Title(XWindowId window);
  WindowPlace Place(XWindowId window);
  // The smallest size the window asks a window manager to keep it at (its
  // WM_NORMAL_HINTS); 0x0 when it asks for none.
  WindowPlace MinimumSize(XWindowId window);
  int ScreenWidth();
  int ScreenHeight();

  // Typing goes to `window`, at a person's pace, so that the game's small
  // key buffer never overflows. "\n" presses Enter and "\t" Tab.
  void Type(XWindowId window, std::string_view text);
  // One key by its X keysym name ("Escape", "Return", "Left", "F1", ...).
  void PressKey(XWindowId window, const char* keysymName);

  // The window's pixels; it must lie wholly on the screen. Empty on failure.
  Image Grab(XWindowId window);
  // From now on the window keeps its own pixels where other windows cover it,
  // and Grab gives them (as a compositing window manager would see them).
  bool KeepPixelsUnderCover(XWindowId window);
  void MoveAndResize(XWindowId window, int x, int y, int width, int height);
  // Asks the window to close, with the message a window manager sends when
  // the user clicks its close button.
  void Close(XWindowId window);

 private:
  void Focus(XWindowId window);
  void PressKeysym(unsigned long keysym);

  _XDisplay* display_ = nullptr;
};

}  // namespace noughts::testing
