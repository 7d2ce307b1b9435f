// Turns a snapshot of the text screen into the 640x480 picture the window
// shows: white characters on black, and the typing cursor as a bar under its
// cell while an answer is being read.
#pragma once

#include <cstdint>
#include <span>

#include "frontends/window/font.h"
#include "platform/text_screen.h"

namespace noughts {

inline constexpr int kFrameWidth = kScreenColumns * kGlyphWidth;  // 640
inline constexpr int kFrameHeight = kScreenRows * kGlyphHeight;   // 480
inline constexpr uint32_t kFrameWhite = 0xFFFFFFFF;               // ARGB8888
inline constexpr uint32_t kFrameBlack = 0xFF000000;
// The pixel rows of a cell that the cursor bar covers.
inline constexpr int kCursorFirstPixelRow = 14;
inline constexpr int kCursorLastPixelRow = 15;

// `frame` holds kFrameWidth * kFrameHeight pixels, row by row. The cursor is
// drawn when the screen shows it and the blink is in its on phase.
void RenderFrame(const ScreenSnapshot& screen, bool blinkOn, std::span<uint32_t> frame);

// The cursor is on and off for this long each.
inline constexpr uint64_t kBlinkMilliseconds = 250;

// The blink phase at a time in milliseconds.
inline bool CursorBlinkOn(uint64_t milliseconds) {
  return milliseconds / kBlinkMilliseconds % 2 == 0;
}

}  // namespace noughts
