#include "platform/line_editor.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace noughts {
namespace {

bool IsIgnoredControl(Key key) {
  return key == 7 || key == 10 || key == 11 || key == 12 || (key >= 28 && key <= 31);
}

bool AddsCharacter(Key key) {
  return key >= 0 && key <= 255 && !IsIgnoredControl(key);
}

// A comma only inside a quoted answer, which ends at its closing quote.
bool IsValidText(std::string_view answer) {
  if (answer.empty() || answer.front() != '"') return answer.find(',') == std::string_view::npos;
  size_t closing = answer.find('"', 1);
  return closing == std::string_view::npos || closing == answer.size() - 1;
}

unsigned DigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return 99;  // no digit of any base
}

// The value of `digits` in `base`, when every one is a digit of it and the
// value stays at or below `limit`. No digits give 0.
std::optional<uint64_t> ParseDigits(std::string_view digits, unsigned base, uint64_t limit) {
  uint64_t value = 0;
  for (char c : digits) {
    unsigned digit = DigitValue(c);
    if (digit >= base || value > (limit - digit) / base) return std::nullopt;
    value = value * base + digit;
  }
  return value;
}

std::optional<unsigned> BaseOfLetter(char letter) {
  switch (letter) {
    case 'H':
    case 'h':
      return 16;
    case 'O':
    case 'o':
      return 8;
    case 'B':
    case 'b':
      return 2;
  }
  return std::nullopt;
}

// "&", "&H", "&O", "&B" (either case) and their digits. Leading zeros are
// allowed: the limit is on the value, which must fit the field's width
// unsigned and is read as two's complement (&HFFFF is -1 in 16 bits).
std::optional<int64_t> ParseBasedForm(std::string_view rest, bool wide) {
  if (rest.empty()) return 0;
  std::optional<unsigned> base = BaseOfLetter(rest.front());
  if (!base) return std::nullopt;
  uint64_t limit = wide ? std::numeric_limits<uint64_t>::max() : 0xFFFF;
  std::optional<uint64_t> value = ParseDigits(rest.substr(1), *base, limit);
  if (!value) return std::nullopt;
  if (wide) return static_cast<int64_t>(*value);
  return static_cast<int16_t>(static_cast<uint16_t>(*value));
}

// An optional minus, then decimal digits without a leading zero, in range. A
// minus cannot precede an &-form: "-&H1" is refused at the "&".
std::optional<int64_t> ParseDecimal(std::string_view answer, bool wide) {
  bool negative = !answer.empty() && answer.front() == '-';
  std::string_view digits = negative ? answer.substr(1) : answer;
  if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
  uint64_t positiveLimit = wide ? std::numeric_limits<int64_t>::max() : 32767;
  std::optional<uint64_t> magnitude = ParseDigits(digits, 10, positiveLimit + (negative ? 1 : 0));
  if (!magnitude) return std::nullopt;
  return static_cast<int64_t>(negative ? 0 - *magnitude : *magnitude);
}

std::optional<int64_t> ParseInteger(std::string_view answer, FieldKind kind) {
  bool wide = kind != FieldKind::kInt16;
  if (!answer.empty() && answer.front() == '&') return ParseBasedForm(answer.substr(1), wide);
  return ParseDecimal(answer, wide);
}

}  // namespace

bool IsValidAnswer(std::string_view answer, FieldKind kind) {
  if (kind == FieldKind::kText) return IsValidText(answer);
  return ParseInteger(answer, kind).has_value();
}

std::string TextValueOf(std::string_view answer) {
  if (answer.empty() || answer.front() != '"') return std::string(answer);
  std::string_view inside = answer.substr(1);
  return std::string(inside.substr(0, inside.find('"')));
}

int64_t IntegerValueOf(std::string_view answer, FieldKind kind) {
  return ParseInteger(answer, kind).value_or(0);
}

LineEditor::LineEditor(TextScreen& screen, FieldKind kind) : screen_(screen), kind_(kind) {}

bool LineEditor::Feed(Key key) {
  switch (key) {
    case kKeyEnter:
      screen_.PrintString("", true);
      return true;
    case kKeyBackspace:
      RemoveLastCharacter();
      return false;
    case kKeyTab:
      AddTabBlanks();
      return false;
  }
  if (AddsCharacter(key)) AddCharacter(static_cast<char>(key));
  return false;
}

// Validates before echoing, so a refused character leaves the screen as it was.
bool LineEditor::AddCharacter(char c) {
  if (answer_.size() >= kMaxAnswerLength) return false;
  std::string candidate = answer_ + c;
  if (!IsValidAnswer(candidate, kind_)) return false;
  Echo echo{};
  echo.lineBefore = LineOfRow(screen_.CursorRow());
  echo.columnBefore = screen_.CursorColumn();
  echo.parkedBefore = screen_.Parked();
  screen_.PrintString(std::string_view(&c, 1), false);
  // One character never wraps after itself: it parks on column 80 instead.
  echo.line = LineOfRow(screen_.CursorRow());
  echo.column = screen_.Parked() ? kScreenColumns : screen_.CursorColumn() - 1;
  answer_ = std::move(candidate);
  echoes_.push_back(echo);
  return true;
}

void LineEditor::AddTabBlanks() {
  size_t blanks = kTabWidth - answer_.size() % kTabWidth;
  for (size_t i = 0; i < blanks; ++i) {
    if (!AddCharacter(' ')) return;
  }
}

void LineEditor::RemoveLastCharacter() {
  if (answer_.empty()) return;
  Echo echo = echoes_.back();
  echoes_.pop_back();
  answer_.pop_back();
  int row = RowOfLine(echo.line);
  if (row >= 1) screen_.EraseCharacterAt(row, echo.column);
  int rowBefore = std::max(1, RowOfLine(echo.lineBefore));
  screen_.MoveCursor(rowBefore, echo.columnBefore, echo.parkedBefore);
}

int64_t LineEditor::LineOfRow(int row) const {
  return row + static_cast<int64_t>(screen_.ScrollCount());
}

int LineEditor::RowOfLine(int64_t line) const {
  int64_t row = line - static_cast<int64_t>(screen_.ScrollCount());
  return static_cast<int>(std::max<int64_t>(row, 0));
}

}  // namespace noughts
