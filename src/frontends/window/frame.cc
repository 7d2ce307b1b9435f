/*
 * Turns a snapshot of the text screen into pixels in a buffer the caller owns. RenderFrame paints
 * each cell from the font, background included, so the grid needs no clearing first. The buffer
 * must reach the last pixel row of the last cell.
 */
#include "frontends/window/frame.h"

#include <algorithm>

namespace noughts {
namespace {

// Top-left pixel of the cell at a 1-based row and column.
size_t CellOrigin(int row, int column) {
  // Row 2, column 3 starts 16 pixel rows down and 16 pixels in.
  return static_cast<size_t>((row - 1) * kGlyphHeight) * kFrameWidth +
         static_cast<size_t>((column - 1) * kGlyphWidth);
}

void DrawCell(const Glyph& glyph, size_t origin, std::span<uint32_t> frame) {
  for (int y = 0; y < kGlyphHeight; ++y) {
    uint32_t* pixel = &frame[origin + static_cast<size_t>(y) * kFrameWidth];
    for (int x = 0; x < kGlyphWidth; ++x) {
      pixel[x] = (glyph[y] & (0x80 >> x)) ? kFrameWhite : kFrameBlack;
    }
  }
}

void DrawCursor(int row, int column, std::span<uint32_t> frame) {
  size_t origin =
      CellOrigin(std::clamp(row, 1, kScreenRows), std::clamp(column, 1, kScreenColumns));
  for (int y = kCursorFirstPixelRow; y <= kCursorLastPixelRow; ++y) {
    uint32_t* pixel = &frame[origin + static_cast<size_t>(y) * kFrameWidth];
    std::fill(pixel, pixel + kGlyphWidth, kFrameWhite);
  }
}

}  // namespace

void RenderFrame(const ScreenSnapshot& screen, bool blinkOn, std::span<uint32_t> frame) {
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::string& text = screen.rows[row - 1];
    for (int column = 1; column <= kScreenColumns; ++column) {
      // A short row is filled up with spaces; unsigned, so that bytes above 127 do not become
      // negative indexes.
      unsigned char byte = static_cast<size_t>(column) <= text.size() ? text[column - 1] : ' ';
      DrawCell(kConsoleFont[byte], CellOrigin(row, column), frame);
    }
  }
  // Last, or the cells would cover it.
  if (screen.cursorVisible && blinkOn) DrawCursor(screen.cursorRow, screen.cursorColumn, frame);
}

}  // namespace noughts
