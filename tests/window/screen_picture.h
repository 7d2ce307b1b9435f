// Reads a picture of the window against the text screen it should show,
// cell by cell, with the same console font the window draws with.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "window/window_game.h"
#include "window/x_client.h"

namespace noughts::testing {

// Whether the 8x16 cell at a 1-based row and column shows exactly the glyph
// of `byte`, with or without the typing cursor's bar.
bool CellShows(const Image& picture, int row, int column, unsigned char byte, bool cursorBar);

// The cells where a 640x480 picture differs from `screen`, one readable line
// each; empty when every cell matches. The cursor's cell may show the bar or
// not (it blinks) when the screen shows the cursor, and must not otherwise.
std::vector<std::string> CellsDiffering(const Image& picture, const ShownScreen& screen);

// The picture divided by a whole factor, each factor x factor block of pixels
// taken as one; empty when some block is not of one colour (blurred).
Image ShrinkByWholeFactor(const Image& picture, int factor);

// Saves the picture for people to look at.
bool WritePng(const std::filesystem::path& file, const Image& picture);

}  // namespace noughts::testing
