/*
 * Keeps a grid of characters with a cursor and places printed text on it. PrintLine builds each
 * item's text, starts a new row when the item would not fit, then writes it character by
 * character. Text that ends exactly on the last column can leave the cursor parked there, which
 * puts off the new line until more is printed. The public methods take the mutex, and the Locked
 * helpers expect it held, since one thread cannot take a std::mutex twice.
 */
#include "platform/text_screen.h"

#include <algorithm>

namespace noughts {

std::string Int64ToText(int64_t value) {
  std::string text = value >= 0 ? " " : "";
  text += std::to_string(value);
  return text;
}

std::string TrimLeadingBlanks(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

TextScreen::TextScreen() {
  Reset();
}

// version_ is not set back with the rest: it keeps growing, so snapshots from before and after a
// reset differ in number.
void TextScreen::Reset() {
  std::lock_guard lock(mutex_);
  ClearLocked();
  cursorVisible_ = false;
  scrolls_ = 0;
}

void TextScreen::ClearScreen() {
  std::lock_guard lock(mutex_);
  ClearLocked();
}

void TextScreen::ClearLocked() {
  for (auto& row : rows_) row.assign(kScreenColumns, ' ');
  row_ = 1;
  column_ = 1;
  parked_ = false;
  ++version_;
}

void TextScreen::NewLineLocked() {
  parked_ = false;
  column_ = 1;
  if (row_ < kScrollRows) {
    ++row_;
    return;
  }
  // On row 29 the cursor stays put and rows 2 to 29 move up by one. A row number remembered from
  // before must drop by one for each step of scrolls_.
  for (int r = 0; r + 1 < kScrollRows; ++r) rows_[r] = rows_[r + 1];
  rows_[kScrollRows - 1].assign(kScreenColumns, ' ');
  ++scrolls_;
}

// Overwrites in place, so a row keeps its 80 bytes. column_ may be left at 81, which
// PrintStringLocked settles before the mutex is released.
void TextScreen::PutCharLocked(char c) {
  rows_[row_ - 1][column_ - 1] = c;
  ++column_;
}

void TextScreen::PrintStringLocked(std::string_view text, bool newLine) {
  // An empty text keeps the park; with a new line, that new line ends it below.
  if (parked_ && !text.empty()) NewLineLocked();
  bool justWrapped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    justWrapped = false;
    if (text[i] == '\r') {
      NewLineLocked();
      justWrapped = true;
      continue;
    }
    PutCharLocked(text[i]);
    if (column_ > kScreenColumns) {
      bool moreFollows = i + 1 < text.size();
      if (moreFollows || newLine) {
        NewLineLocked();
        justWrapped = true;
      } else {
        column_ = kScreenColumns;
        parked_ = true;
      }
    }
  }
  // A wrap or CR at the very end has already served as the new line: 80 characters printed from
  // column 1 with newLine move down one row, not two.
  if (newLine && !justWrapped) NewLineLocked();
  ++version_;
}

// From column 75, 6 characters end on column 80 and stay, while 7 would reach 81 and start a new
// row. At column 1 a new row would gain nothing, and a parked cursor gets its new line from the
// next print.
void TextScreen::EnsureFitsLocked(size_t length) {
  if (parked_ || column_ <= 1) return;
  if (static_cast<size_t>(column_) + length - 1 > kScreenColumns) NewLineLocked();
}

void TextScreen::PrintString(std::string_view text, bool newLine) {
  std::lock_guard lock(mutex_);
  PrintStringLocked(text, newLine);
}

void TextScreen::EnsureFitsOnLine(size_t length) {
  std::lock_guard lock(mutex_);
  EnsureFitsLocked(length);
}

std::string TextScreen::TabText(int64_t n) const {
  std::lock_guard lock(mutex_);
  // 100 becomes 20; 160 becomes 0 and then 1.
  if (n > kScreenColumns) n %= kScreenColumns;
  if (n <= 0) n = 1;
  // A parked cursor stands on column 80 but its next character goes to a new row.
  int64_t c = column_;
  if (c <= n) return std::string(static_cast<size_t>(n - c), ' ');
  // The cursor is past the column: the CR takes the first of n places and n - 1 blanks follow, so
  // a tab to 5 from column 10 ends on column 5 of the next row.
  std::string text(static_cast<size_t>(n), ' ');
  text[0] = '\r';
  return text;
}

void TextScreen::PrintLine(std::initializer_list<PrintItem> items, bool continued) {
  for (const PrintItem& item : items) {
    std::string text;
    switch (item.kind) {
      case PrintItem::Kind::kText:
        text = item.text;
        break;
      case PrintItem::Kind::kTab:
        // TabText takes the mutex itself, so it must run before the lock below.
        text = TabText(item.value);
        break;
      case PrintItem::Kind::kNumber:
        text = Int64ToText(item.value) + " ";
        break;
    }
    std::lock_guard lock(mutex_);
    EnsureFitsLocked(text.size());
    PrintStringLocked(text, false);
  }
  if (!continued) PrintString("", true);
}

void TextScreen::PrintBlankLines(int count) {
  for (int i = 0; i < count; ++i) PrintString("", true);
}

void TextScreen::PrintPrompt(std::string_view prompt) {
  std::lock_guard lock(mutex_);
  PrintStringLocked(prompt, false);
  PrintStringLocked("? ", false);
}

void TextScreen::EraseCharacterAt(int row, int column) {
  std::lock_guard lock(mutex_);
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return;
  rows_[row - 1][column - 1] = ' ';
  ++version_;
}

void TextScreen::MoveCursor(int row, int column, bool parked) {
  std::lock_guard lock(mutex_);
  row_ = std::clamp(row, 1, kScreenRows);
  column_ = std::clamp(column, 1, kScreenColumns);
  parked_ = parked;
  ++version_;
}

void TextScreen::SetCursorVisible(bool visible) {
  std::lock_guard lock(mutex_);
  cursorVisible_ = visible;
  ++version_;
}

void TextScreen::PutAt(int row, int column, std::string_view text) {
  std::lock_guard lock(mutex_);
  if (row < 1 || row > kScreenRows || column < 1) return;
  for (char c : text) {
    if (column > kScreenColumns) break;
    rows_[row - 1][column - 1] = c;
    ++column;
  }
  ++version_;
}

int TextScreen::CursorRow() const {
  std::lock_guard lock(mutex_);
  return row_;
}

int TextScreen::CursorColumn() const {
  std::lock_guard lock(mutex_);
  return column_;
}

bool TextScreen::Parked() const {
  std::lock_guard lock(mutex_);
  return parked_;
}

uint64_t TextScreen::ScrollCount() const {
  std::lock_guard lock(mutex_);
  return scrolls_;
}

std::string TextScreen::Row(int row) const {
  std::lock_guard lock(mutex_);
  // row must be 1 to 30, as it indexes the array directly.
  return rows_[row - 1];
}

ScreenSnapshot TextScreen::Snapshot() const {
  std::lock_guard lock(mutex_);
  ScreenSnapshot snapshot;
  snapshot.rows = rows_;
  snapshot.cursorRow = row_;
  snapshot.cursorColumn = column_;
  if (parked_ && row_ < kScreenRows) {
    // Parked on column 80: the next character goes to the start of the next
    // row, and that is where the cursor is shown.
    snapshot.cursorRow = row_ + 1;
    snapshot.cursorColumn = 1;
  }
  snapshot.cursorVisible = cursorVisible_;
  snapshot.version = version_;
  return snapshot;
}

}  // namespace noughts
