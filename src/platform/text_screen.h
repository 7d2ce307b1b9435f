// The 80x30 text screen the game prints on, and the rules by which printed
// lines, tab items, number items and prompts are placed. Pure: a frontend only
// copies a snapshot out. The game thread writes; any thread may take a snapshot.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>

namespace noughts {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 30;
inline constexpr int kScrollRows = 29;  // row 30 lies outside the scrolling rows

// Decimal text with a leading blank for values of 0 and above.
std::string Int64ToText(int64_t value);
std::string TrimLeadingBlanks(std::string_view text);

// One item of a printed line.
struct PrintItem {
  enum class Kind { kText, kTab, kNumber };
  Kind kind;
  std::string text;   // kText
  int64_t value = 0;  // kTab: the column; kNumber: the number
};
inline PrintItem Text(std::string text) {
  return {PrintItem::Kind::kText, std::move(text), 0};
}
inline PrintItem Tab(int64_t column) {
  return {PrintItem::Kind::kTab, {}, column};
}
inline PrintItem Number(int64_t value) {
  return {PrintItem::Kind::kNumber, {}, value};
}

struct ScreenSnapshot {
  std::array<std::string, kScreenRows> rows;  // each exactly 80 bytes
  int cursorRow = 1;                          // 1-based, where the next character goes
  int cursorColumn = 1;
  bool cursorVisible = false;  // true while a typed answer is being read
  uint64_t version = 0;        // grows with every change
};

class TextScreen {
 public:
  TextScreen();

  // Back to the state of a new screen mode: empty, cursor at 1,1, not parked.
  void Reset();
  void ClearScreen();

  // A printed line: each item through EnsureFitsOnLine and PrintString, then
  // a new line unless `continued`.
  void PrintLine(std::initializer_list<PrintItem> items, bool continued = false);
  void PrintBlankLines(int count);
  // A question's prompt and "? ", placed without EnsureFitsOnLine.
  void PrintPrompt(std::string_view prompt);

  // The primitive operations.
  void EnsureFitsOnLine(size_t length);
  void PrintString(std::string_view text, bool newLine);
  // The text of a tab item to column n for the cursor's current column.
  std::string TabText(int64_t n) const;

  // Used by the line editor to take back its own echo.
  void EraseCharacterAt(int row, int column);
  // Puts the cursor at row, column (clamped to the screen), parked or not.
  void MoveCursor(int row, int column, bool parked = false);
  void SetCursorVisible(bool visible);
  // Writes a text at the start of a row without moving the cursor or scrolling
  // (the closing message on row 30).
  void PutAt(int row, int column, std::string_view text);

  int CursorRow() const;
  int CursorColumn() const;
  bool Parked() const;
  uint64_t ScrollCount() const;    // new lines taken on row 29 since the last reset
  std::string Row(int row) const;  // 80 characters
  ScreenSnapshot Snapshot() const;

 private:
  void NewLineLocked();
  void PutCharLocked(char c);
  void ClearLocked();
  void PrintStringLocked(std::string_view text, bool newLine);
  void EnsureFitsLocked(size_t length);

  mutable std::mutex mutex_;
  std::array<std::string, kScreenRows> rows_;
  int row_ = 1;
  int column_ = 1;
  bool parked_ = false;
  bool cursorVisible_ = false;
  uint64_t scrolls_ = 0;
  uint64_t version_ = 0;
};

}  // namespace noughts
