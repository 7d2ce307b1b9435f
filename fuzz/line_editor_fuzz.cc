// Any keys typed into the line editor. The first byte chooses the field kind
// and the length of the prompt before each answer; every further byte is one
// key. Enter ends an answer and the next question is asked on the same
// screen, so one input types several answers and scrolls the screen.
//
// After every key:
// 1. the answer is the one the editor's rules give for the keys so far, never
//    longer than 255, valid for its kind by an independent reading of the
//    rules, and its value is the one that reading gives;
// 2. the answer stands on the screen from where the prompt left the cursor,
//    nothing but blanks follows it, and the cursor stands just after it;
// 3. the cursor stays on the scrolling rows and row 30 stays empty.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/line_editor.h"

namespace noughts {
namespace {

void Expect(bool holds, const char* what) {
  if (!holds) fuzz::Fail("line_editor_fuzz", what);
}

// ---- An independent reading of which answers a kind allows and their values.

std::optional<unsigned> DigitIn(char c, unsigned base) {
  unsigned digit = 99;
  if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
  if (digit >= base) return std::nullopt;
  return digit;
}

// "&", "&H", "&O", "&B" in either case and their digits; the value must fit
// the field's width unsigned and reads as two's complement.
std::optional<int64_t> BasedValue(std::string_view rest, FieldKind kind) {
  if (rest.empty()) return 0;
  unsigned base = 0;
  switch (rest.front()) {
    case 'H':
    case 'h':
      base = 16;
      break;
    case 'O':
    case 'o':
      base = 8;
      break;
    case 'B':
    case 'b':
      base = 2;
      break;
    default:
      return std::nullopt;
  }
  uint64_t value = 0;
  for (char c : rest.substr(1)) {
    std::optional<unsigned> digit = DigitIn(c, base);
    if (!digit) return std::nullopt;
    if (__builtin_mul_overflow(value, base, &value) ||
        __builtin_add_overflow(value, *digit, &value))
      return std::nullopt;
  }
  if (kind == FieldKind::kInt64) return static_cast<int64_t>(value);
  if (value > 0xFFFF) return std::nullopt;
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// An optional minus, then digits without a leading zero, in the kind's range.
std::optional<int64_t> DecimalValue(std::string_view answer, FieldKind kind) {
  if (answer.empty() || answer == "-") return 0;
  std::string_view digits = answer.front() == '-' ? answer.substr(1) : answer;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  int64_t value = 0;
  auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), value);
  if (error != std::errc() || end != answer.data() + answer.size()) return std::nullopt;
  if (kind == FieldKind::kInt16 && (value < INT16_MIN || value > INT16_MAX)) return std::nullopt;
  return value;
}

std::optional<int64_t> ExpectedInteger(std::string_view answer, FieldKind kind) {
  if (!answer.empty() && answer.front() == '&') return BasedValue(answer.substr(1), kind);
  return DecimalValue(answer, kind);
}

// A comma only inside an answer that begins with a double quote; such an
// answer ends at its closing quote.
bool ExpectedTextValid(std::string_view answer) {
  if (answer.empty() || answer.front() != '"') return answer.find(',') == std::string_view::npos;
  std::string_view inside = answer.substr(1);
  size_t closing = inside.find('"');
  return closing == std::string_view::npos || closing + 1 == inside.size();
}

std::string ExpectedTextValue(std::string_view answer) {
  if (answer.empty() || answer.front() != '"') return std::string(answer);
  std::string_view inside = answer.substr(1);
  if (!inside.empty() && inside.back() == '"') inside.remove_suffix(1);
  return std::string(inside);
}

bool ExpectedValid(std::string_view answer, FieldKind kind) {
  if (answer.size() > kMaxAnswerLength) return false;
  if (kind == FieldKind::kText) return ExpectedTextValid(answer);
  return ExpectedInteger(answer, kind).has_value();
}

// ---- What each key does to the answer.

bool AddsNothing(Key key) {
  return key < 0 || key > 255 || key == 7 || key == 10 || key == 11 || key == 12 ||
         (key >= 28 && key <= 31);
}

// Typing one character: kept when the longer answer is still allowed.
bool TypeInto(std::string& answer, char c, FieldKind kind) {
  std::string candidate = answer + c;
  bool valid = ExpectedValid(candidate, kind);
  if (candidate.size() <= kMaxAnswerLength) {
    Expect(IsValidAnswer(candidate, kind) == valid, "IsValidAnswer differs from the rules");
  }
  if (valid) answer = std::move(candidate);
  return valid;
}

void ApplyKey(std::string& answer, Key key, FieldKind kind) {
  if (key == kKeyBackspace) {
    if (!answer.empty()) answer.pop_back();
  } else if (key == kKeyTab) {
    size_t blanks = kTabWidth - answer.size() % kTabWidth;
    for (size_t i = 0; i < blanks; ++i) {
      if (!TypeInto(answer, ' ', kind)) break;  // each blank as if typed
    }
  } else if (!AddsNothing(key)) {
    TypeInto(answer, static_cast<char>(key), kind);
  }
}

void CheckAnswer(const LineEditor& editor, const std::string& expected, FieldKind kind) {
  const std::string& answer = editor.answer();
  Expect(answer == expected, "the answer is not the one the keys give");
  Expect(answer.size() <= kMaxAnswerLength, "the answer is longer than 255");
  Expect(IsValidAnswer(answer, kind), "the answer is not valid for its kind");
  if (kind == FieldKind::kText) {
    Expect(editor.textValue() == ExpectedTextValue(answer), "wrong text value");
    return;
  }
  int64_t value = editor.integerValue();
  Expect(value == *ExpectedInteger(answer, kind), "wrong integer value");
  if (kind == FieldKind::kInt16) Expect(value >= INT16_MIN && value <= INT16_MAX, "out of range");
}

// ---- Where the answer stands on the screen.

// A place on the screen counted from the top of the first screen, before any
// scroll: 80 places a line.
struct Cursor {
  int64_t place;
  bool parked;
};

Cursor CursorAt(int row, int column, int64_t scrolls, bool parked) {
  return {(row + scrolls - 1) * kScreenColumns + column - 1, parked};
}

Cursor CursorOf(const TextScreen& screen) {
  return CursorAt(screen.CursorRow(), screen.CursorColumn(),
                  static_cast<int64_t>(screen.ScrollCount()), screen.Parked());
}

// The characters at places [from, to), all on the scrolling rows.
std::string ShownText(const TextScreen& screen, int64_t from, int64_t to) {
  int64_t scrolls = static_cast<int64_t>(screen.ScrollCount());
  std::string text;
  for (int64_t place = from; place < to;) {
    int64_t row = place / kScreenColumns + 1 - scrolls;
    Expect(row >= 1 && row <= kScrollRows, "the answer left the scrolling rows");
    int64_t column = place % kScreenColumns;
    int64_t length = std::min<int64_t>(kScreenColumns - column, to - place);
    text += screen.Row(static_cast<int>(row))
                .substr(static_cast<size_t>(column), static_cast<size_t>(length));
    place += length;
  }
  return text;
}

// One answer on the screen: where its first character goes, and the place
// after the furthest character it has had.
struct AnswerPlaces {
  int64_t first;
  int64_t reach;
};

AnswerPlaces PlacesFrom(Cursor start) {
  // A parked cursor's next character goes to the start of the next row.
  int64_t first = start.parked ? start.place + 1 : start.place;
  return {first, first};
}

void CheckScreen(const TextScreen& screen, Cursor start, AnswerPlaces& places,
                 const std::string& answer) {
  Expect(screen.CursorRow() >= 1 && screen.CursorRow() <= kScrollRows, "cursor row off the rows");
  Expect(screen.CursorColumn() >= 1 && screen.CursorColumn() <= kScreenColumns,
         "cursor column off the screen");
  int64_t end = places.first + static_cast<int64_t>(answer.size());
  places.reach = std::max(places.reach, end);
  // Past the reach nothing was ever echoed; before it, erased places are blank.
  std::string shown = ShownText(screen, places.first, places.reach);
  Expect(shown.compare(0, answer.size(), answer) == 0, "the screen does not show the answer");
  Expect(shown.find_first_not_of(' ', answer.size()) == std::string::npos,
         "something but blanks follows the answer");
  Cursor cursor = CursorOf(screen);
  if (answer.empty()) {
    Expect(cursor.place == start.place && cursor.parked == start.parked, "cursor left its start");
  } else if ((end - 1) % kScreenColumns == kScreenColumns - 1) {
    Expect(cursor.place == end - 1 && cursor.parked, "cursor not parked after column 80");
  } else {
    Expect(cursor.place == end && !cursor.parked, "cursor not just after the answer");
  }
}

// Row 30 lies outside the scrolling rows: no answer reaches it.
void CheckRow30Empty(const TextScreen& screen) {
  Expect(screen.Row(kScreenRows) == std::string(kScreenColumns, ' '), "row 30 was written");
}

void CheckNewLineAfterEnter(const TextScreen& screen, Cursor beforeEnter) {
  int64_t nextLine = (beforeEnter.place / kScreenColumns + 1) * kScreenColumns;
  Cursor cursor = CursorOf(screen);
  Expect(cursor.place == nextLine && !cursor.parked, "Enter did not take a new line");
}

TextScreen& AfterPrompt(TextScreen& screen, const std::string& prompt) {
  screen.PrintPrompt(prompt);
  return screen;
}

// A question asked: its prompt placed, then an editor for the answer.
struct Question {
  Question(TextScreen& screen, const std::string& prompt, FieldKind kind)
      : editor(AfterPrompt(screen, prompt), kind),
        start(CursorOf(screen)),
        places(PlacesFrom(start)) {}

  LineEditor editor;
  Cursor start;
  AnswerPlaces places;
  std::string expected;  // the answer the keys so far give
};

constexpr FieldKind kKinds[] = {FieldKind::kText, FieldKind::kInt16, FieldKind::kInt64};

}  // namespace
}  // namespace noughts

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace noughts;
  if (size == 0) return 0;
  FieldKind kind = kKinds[data[0] % 3];
  // Prompts of 0 to 85 characters: with "? " the answer starts anywhere on
  // a row, parked on column 80 too.
  std::string prompt(data[0] / 3, 'P');
  TextScreen screen;
  std::optional<Question> question;
  question.emplace(screen, prompt, kind);
  for (size_t i = 1; i < size; ++i) {
    Key key = data[i];
    Cursor beforeKey = CursorOf(screen);
    bool ended = question->editor.Feed(key);
    Expect(ended == (key == kKeyEnter), "only Enter ends the answer");
    if (ended) {
      CheckNewLineAfterEnter(screen, beforeKey);
      CheckRow30Empty(screen);
      question.emplace(screen, prompt, kind);
      continue;
    }
    ApplyKey(question->expected, key, kind);
    CheckAnswer(question->editor, question->expected, kind);
    CheckScreen(screen, question->start, question->places, question->expected);
  }
  CheckRow30Empty(screen);
  return 0;
}
