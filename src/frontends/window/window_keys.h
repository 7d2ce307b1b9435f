// Which keys an SDL key press or text input puts into the key buffer, in the
// form the line editor takes them.
#pragma once

#include <SDL_keycode.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/key_ring.h"
#include "platform/platform.h"

namespace noughts {

// Enter, Backspace, Tab and Escape give their control characters; keys with
// no character (arrows, function keys, Home, Delete...) give kKeyNoCharacter.
// Keys that type a character give nothing here: it comes as text input.
std::optional<Key> KeyFromKeyPress(SDL_Keycode code);

// A key press as the game sees it: Pause holds the game at its next step, the
// next key ends that pause and is taken as typed; other keys go to the key
// buffer as KeyFromKeyPress gives them.
void ForwardKeyPress(SDL_Keycode code, Platform& platform);

// One key per character of a text input, as its Latin-1 byte; characters
// beyond U+00FF, which the screen cannot show, are dropped.
std::vector<Key> KeysFromText(std::string_view utf8);

}  // namespace noughts
