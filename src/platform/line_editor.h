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
inline constexpr size_t kTabWidth = 8;

// Whether `answer`, as typed so far, is allowed in a field of `kind`.
bool IsValidAnswer(std::string_view answer, FieldKind kind);
// The value a valid text answer gives (the quotes of a quoted answer dropped).
std::string TextValueOf(std::string_view answer);
// The value a valid integer answer gives ("", "-", "&" and "&H" give 0); 0 for
// an answer that is not valid.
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
  // Where one echoed character went and where the cursor stood before it.
  // Lines count from the top of the screen as it was at the last reset
  // (screen row + scroll count), so a scroll since does not lose them.
  struct Echo {
    int64_t line;
    int column;
    int64_t lineBefore;
    int columnBefore;
    bool parkedBefore;
  };
  bool AddCharacter(char c);
  void AddTabBlanks();
  void RemoveLastCharacter();
  int64_t LineOfRow(int row) const;
  int RowOfLine(int64_t line) const;

  TextScreen& screen_;
  FieldKind kind_;
  std::string answer_;
  std::vector<Echo> echoes_;  // one per character of answer_
};

}  // namespace noughts
