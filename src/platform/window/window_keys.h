// Which keys an SDL key press or text input puts into the key buffer, in the
// form the line editor takes them.
#pragma once

#include <SDL_keycode.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/key_ring.h"

namespace noughts {

// Enter, Backspace, Tab and Escape give their control characters; keys with
// no character (arrows, function keys, Home, Delete...) give kKeyNoCharacter.
// Keys that type a character give nothing here: it comes as text input.
std::optional<Key> KeyFromKeyPress(SDL_Keycode code);

// One key per character of a text input, as its Latin-1 byte; characters
// beyond U+00FF, which the screen cannot show, are dropped.
std::vector<Key> KeysFromText(std::string_view utf8);

}  // namespace noughts
