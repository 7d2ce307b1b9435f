#include "frontends/terminal/terminal_keys.h"

#include <array>

namespace noughts {
namespace {

struct KeyTranslation {
  int code;
  Key key;
};

// Enter is CR (the terminal's input is taken untranslated), so Ctrl+J (LF)
// stays an ordinary control byte. Terminals send either DEL or BS for
// Backspace, depending on their settings; NUL (Ctrl+Space) names no character.
constexpr std::array<KeyTranslation, 6> kTranslations{{
    {'\r', kKeyEnter},
    {kTerminalKeyEnter, kKeyEnter},
    {0x7F, kKeyBackspace},
    {0x08, kKeyBackspace},
    {kTerminalKeyBackspace, kKeyBackspace},
    {0x00, kKeyNoCharacter},
}};

}  // namespace

Key KeyFromTerminalCode(int code) {
  for (const KeyTranslation& translation : kTranslations) {
    if (translation.code == code) return translation.key;
  }
  if (code >= 0 && code <= 0xFF) return code;
  return kKeyNoCharacter;
}

}  // namespace noughts
