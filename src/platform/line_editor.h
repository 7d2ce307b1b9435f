// The per-key editor of a typed answer: what each key does, and which answers
// a field of each kind accepts. Pure; echoes onto a TextScreen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_ring.h"
#include "platform/text_screen.h"

namespace noughts {

enum class FieldKind { kText, kInt16, kInt64 };

inline constexpr size_t kMaxAnswerLength = 255;

// Whether `answer`, as typed so far, is allowed in a field of `kind`.
bool IsValidAnswer(std::string_view answer, FieldKind kind);
// The value a valid text answer gives (the quotes of a quoted answer dropped).
std::string TextValueOf(std::string_view answer);
// The value a valid integer answer gives ("" and "-" give 0).
int64_t IntegerValueOf(std::string_view answer, FieldKind kind);

class LineEditor {
 public:
  LineEditor(TextScreen& screen, FieldKind kind);

  // Takes one key. Returns true when Enter ended the answer; the cursor has
  // then taken its new line.
  bool Feed(Key key);

  const std::string& answer() const { return answer_; }
  std::string textValue() const { return TextValueOf(answer_); }
  int64_t integerValue() const { return IntegerValueOf(answer_, kind_); }

 private:
  struct Echo {
    int row;
    int column;
    uint64_t scrolls;  // screen scroll count when the character was placed
    int cursorRowBefore;
    int cursorColumnBefore;
    bool parkedBefore;
  };
  void AddCharacter(char c);
  void RemoveLastCharacter();

  TextScreen& screen_;
  FieldKind kind_;
  std::string answer_;
  std::vector<Echo> echoes_;
};

}  // namespace noughts
