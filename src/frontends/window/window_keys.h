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

// What a key press means to the game.
struct KeyPressOutcome {
  std::optional<Key> typed;  // the key for the key buffer, if it gives one
  // It only ended a pause: it types nothing, and neither does the text input
  // that comes with it.
  bool endedPause = false;
};

// A key press as the game sees it: Pause holds the game at its next step, and
// the next key press only ends that pause. Modifier keys alone (Shift, Ctrl,
// Alt...) do not end it, so that a capital letter ends it whole. Other keys
// type what KeyFromKeyPress gives them.
KeyPressOutcome ForwardKeyPress(SDL_Keycode code, Platform& platform);

// One key per character of a text input, as its Latin-1 byte; characters
// beyond U+00FF, which the screen cannot show, are dropped.
std::vector<Key> KeysFromText(std::string_view utf8);

}  // namespace noughts
