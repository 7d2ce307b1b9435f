// Where an error box stands on the 80x30 screen and what its rows say, and the
// word wrapping it uses. Pure, so a frontend only draws what it is given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace noughts {

// Breaks `text` into rows of at most `width` characters (width >= 1): at line
// breaks, then between words; a word longer than a row is cut. Runs of blanks
// between words become one blank; an empty text gives no rows.
std::vector<std::string> WrapWords(std::string_view text, int width);

struct ErrorBoxLayout {
  int top = 1;                     // screen row of the top border, 1-based
  int left = 1;                    // screen column of the left border, 1-based
  int width = 0;                   // columns, both borders included
  int height = 0;                  // rows, both borders included
  std::string title;               // shown in the top border
  std::vector<std::string> lines;  // the rows inside the borders, each width - 4 long
};

inline constexpr int kErrorBoxMaxWidth = 76;
inline constexpr int kErrorBoxMinWidth = 40;

// A box centred on the 80x30 screen holding the wrapped message and, after a
// blank row, the footer (what the keys do), with a blank row above and below. A message too long
// for the screen is cut, its last shown row ending in "...".
ErrorBoxLayout LayOutErrorBox(std::string_view title, std::string_view message,
                              std::string_view footer);

}  // namespace noughts
