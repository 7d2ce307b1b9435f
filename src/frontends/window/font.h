// The 8x16 console font the window draws its text with. The table is made at
// build time from a system console font (tools/make_font_data.cc).
#pragma once

#include <array>
#include <cstdint>

namespace noughts {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

// One byte per pixel row, top row first; bit 7 is the leftmost pixel.
using Glyph = std::array<uint8_t, kGlyphHeight>;

// Indexed by the byte on the text screen: byte b shows the character U+00b
// (Latin-1). Control bytes are blank.
extern const std::array<Glyph, 256> kConsoleFont;

}  // namespace noughts
