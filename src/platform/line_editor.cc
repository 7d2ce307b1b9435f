// Placeholder: accepts every key as text until Enter.
#include "platform/line_editor.h"

namespace noughts {

bool IsValidAnswer(std::string_view, FieldKind) { return true; }
std::string TextValueOf(std::string_view answer) { return std::string(answer); }
int64_t IntegerValueOf(std::string_view answer, FieldKind) {
  try {
    return answer.empty() ? 0 : std::stoll(std::string(answer));
  } catch (...) {
    return 0;
  }
}

LineEditor::LineEditor(TextScreen& screen, FieldKind kind) : screen_(screen), kind_(kind) {}

bool LineEditor::Feed(Key key) {
  if (key == kKeyEnter) {
    screen_.PrintString("", true);
    return true;
  }
  if (key >= 32 && key < 256) {
    answer_.push_back(static_cast<char>(key));
    screen_.PrintString(std::string(1, static_cast<char>(key)), false);
  }
  return false;
}

void LineEditor::AddCharacter(char) {}
void LineEditor::RemoveLastCharacter() {}

}  // namespace noughts
