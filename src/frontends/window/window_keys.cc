/*
 * Turns SDL key presses and text input into the game's keys. ForwardKeyPress deals with pausing
 * first and then asks KeyFromKeyPress, which returns nothing for a key that types a character:
 * that character arrives as text input and goes through KeysFromText, so it is not taken twice.
 */
#include "frontends/window/window_keys.h"

namespace noughts {
namespace {

bool IsKeyWithoutCharacter(SDL_Keycode code) {
  if (code >= SDLK_F1 && code <= SDLK_F12) return true;
  switch (code) {
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_LEFT:
    case SDLK_RIGHT:
    case SDLK_HOME:
    case SDLK_END:
    case SDLK_PAGEUP:
    case SDLK_PAGEDOWN:
    case SDLK_INSERT:
    case SDLK_DELETE:
      return true;
    default:
      return false;
  }
}

bool IsModifierKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<Key> KeyFromKeyPress(SDL_Keycode code) {
  switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyEnter;
    case SDLK_BACKSPACE:
      return kKeyBackspace;
    case SDLK_TAB:
      return kKeyTab;
    case SDLK_ESCAPE:
      return kKeyEscape;
    default:
      if (IsKeyWithoutCharacter(code)) return kKeyNoCharacter;
      return std::nullopt;
  }
}

std::vector<Key> KeysFromText(std::string_view utf8) {
  std::vector<Key> keys;
  // Each branch steps i past the bytes it used. A character above U+00FF gives no key: E2 82 AC is
  // skipped whole.
  for (size_t i = 0; i < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      keys.push_back(lead);
      ++i;
      continue;
    }
    // A two-byte sequence starting C2 or C3 is U+0080..U+00FF.
    bool twoByteLatin1 = (lead == 0xC2 || lead == 0xC3) && i + 1 < utf8.size() &&
                         (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80;
    if (twoByteLatin1) {
      // C3 A9 gives 3 << 6 | 0x29 = 0xE9, its Latin-1 code.
      keys.push_back(((lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
      i += 2;
      continue;
    }
    // Anything else: skip the lead byte and its continuation bytes.
    ++i;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
  }
  return keys;
}

KeyPressOutcome ForwardKeyPress(SDL_Keycode code, Platform& platform) {
  if (code == SDLK_PAUSE) {
    platform.RequestPause();
    return {};
  }
  // Before the pause check, or pressing Shift would end a pause.
  if (IsModifierKey(code)) return {};
  // The key that ends a pause is used up by it; the true tells the caller to drop its character as
  // well.
  if (platform.Paused()) {
    platform.EndPause();
    return {std::nullopt, true};
  }
  return {KeyFromKeyPress(code), false};
}

}  // namespace noughts
