/*
 * Turns a title, message and footer into the rows, size and position of a centred box, drawing
 * nothing itself. LayOutErrorBox wraps both texts through WrapWords, cuts the message to the
 * screen's height, then sizes the box to its widest row. WrapWords splits at line breaks, and
 * WrapParagraph fills rows word by word.
 */
#include "platform/error_box_layout.h"

#include <algorithm>

#include "platform/text_screen.h"

namespace noughts {
namespace {

constexpr int kBorderAndMargin = 4;  // a border and a blank on either side
constexpr std::string_view kCutMark = "...";

// Appends to rows without clearing them, so paragraphs follow one another. At width 5, "abcdefg
// hi" gives "abcde" and "fg hi": the rest of a cut word stays open for the next word.
void WrapParagraph(std::string_view paragraph, size_t width, std::vector<std::string>& rows) {
  std::string row;
  size_t start = 0;
  while (start < paragraph.size()) {
    if (paragraph[start] == ' ') {
      ++start;
      continue;
    }
    size_t end = paragraph.find(' ', start);
    if (end == std::string_view::npos) end = paragraph.size();
    std::string_view word = paragraph.substr(start, end - start);
    start = end;
    if (!row.empty() && row.size() + 1 + word.size() > width) {
      rows.push_back(std::move(row));
      row.clear();
    }
    while (word.size() > width) {
      if (!row.empty()) rows.push_back(std::move(row));
      rows.emplace_back(word.substr(0, width));
      row.clear();
      word.remove_prefix(width);
    }
    if (!row.empty()) row += ' ';
    row += word;
  }
  if (!row.empty()) rows.push_back(std::move(row));
}

std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

std::vector<std::string> WrapWords(std::string_view text, int width) {
  std::vector<std::string> rows;
  // At least 1: a width of 0 would take nothing off a long word, and the cutting loop would never
  // end.
  size_t rowWidth = static_cast<size_t>(std::max(width, 1));
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
    WrapParagraph(paragraph, rowWidth, rows);
    // After the last paragraph this passes text.size() and ends the loop. Blank lines add no row.
    start = end + 1;
  }
  return rows;
}

ErrorBoxLayout LayOutErrorBox(std::string_view title, std::string_view message,
                              std::string_view footer) {
  const int innerMax = kErrorBoxMaxWidth - kBorderAndMargin;
  std::vector<std::string> messageRows = WrapWords(message, innerMax);
  std::vector<std::string> footerRows = WrapWords(footer, innerMax);

  // Rows inside the borders: a blank row, the message, a blank row, the
  // footer and a last blank row.
  const size_t maxInside = kScreenRows - 2;
  // The 3 are the blank rows; a one-row footer leaves 28 - 3 - 1 = 24 rows for the message.
  const size_t maxMessageRows = maxInside - 3 - footerRows.size();
  if (messageRows.size() > maxMessageRows) {
    messageRows.resize(maxMessageRows);
    std::string& last = messageRows.back();
    last = last.substr(0, innerMax - kCutMark.size()) + std::string(kCutMark);
  }

  ErrorBoxLayout box;
  box.title = std::string(title.substr(0, innerMax - 2));
  // The title needs two columns beyond its text, which the cut to innerMax - 2 allows for, so it
  // cannot push the box past kErrorBoxMaxWidth.
  size_t inner = box.title.size() + 2;
  for (const auto& row : messageRows) inner = std::max(inner, row.size());
  for (const auto& row : footerRows) inner = std::max(inner, row.size());
  box.width = std::max(static_cast<int>(inner) + kBorderAndMargin, kErrorBoxMinWidth);

  const size_t lineWidth = static_cast<size_t>(box.width - kBorderAndMargin);
  const std::string blankRow(lineWidth, ' ');
  box.lines.push_back(blankRow);
  for (auto& row : messageRows) box.lines.push_back(Padded(std::move(row), lineWidth));
  box.lines.push_back(blankRow);
  for (auto& row : footerRows) box.lines.push_back(Padded(std::move(row), lineWidth));
  box.lines.push_back(blankRow);

  box.height = static_cast<int>(box.lines.size()) + 2;
  // A 76-column box on 80 columns starts at (80 - 76) / 2 + 1 = 3.
  box.left = (kScreenColumns - box.width) / 2 + 1;
  box.top = (kScreenRows - box.height) / 2 + 1;
  return box;
}

}  // namespace noughts
