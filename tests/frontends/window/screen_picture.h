// Pictures of the window against text screens: read back into text with the
// console font the window draws with, and compared cell by cell with the
// picture a text screen gives through the window's own frame drawing.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_screen.h"
#include "frontends/window/x_client.h"

namespace noughts::testing {

// Stands for a cell that shows no glyph of the font (torn, blurred, or a bar
// that is not the cursor's).
inline constexpr char kUnreadable = '\x7F';

// The text a 640x480 picture shows, one byte per cell.
struct PictureText {
  std::array<std::string, kScreenRows> rows;

  bool Contains(std::string_view text) const;
  // The rows, one a line, with unreadable cells as '?'.
  std::string Text() const;
};

// Reads every cell as the byte whose glyph it shows; the cursor's bar does not
// hide the character under it. Rows stay empty when the picture is not 640x480.
PictureText ReadPicture(const Image& picture);

// Which blink phase of the cursor a picture may show.
enum class CursorBar { kEitherPhase, kShown };

// The rows where a 640x480 picture differs from what `screen` gives, one
// readable line each; empty when every cell matches. When the screen shows
// the cursor, its cell may show the bar or not (it blinks), or must show it.
std::vector<std::string> CellsDiffering(const Image& picture, const ScreenSnapshot& screen,
                                        CursorBar bar = CursorBar::kEitherPhase);

// Whether the cursor's cell of `screen` shows the bar in the picture.
bool CursorBarShown(const Image& picture, const ScreenSnapshot& screen);

// The picture divided by a whole factor, each factor x factor block of pixels
// taken as one; empty when some block is not of one colour (blurred).
Image ShrinkByWholeFactor(const Image& picture, int factor);

// Saves the picture for people to look at.
bool WritePng(const std::filesystem::path& file, const Image& picture);

}  // namespace noughts::testing
