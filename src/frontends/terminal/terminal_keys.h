// How the terminal's keys become the line editor's keys. A terminal code is
// what the terminal library reports for one key press: a byte 0..255, or a
// named key (arrows, function keys, the keypad's Enter) from
// kTerminalNamedKeyBase on.
#pragma once

#include "platform/key_ring.h"

namespace noughts {

// The terminal library's (ncurses's) codes that the game gives a meaning to.
// Kept here as numbers so this table stays free of the library; the terminal
// frontend checks them against the library's header when it is compiled.
inline constexpr int kTerminalNamedKeyBase = 0400;
inline constexpr int kTerminalKeyBackspace = 0407;
inline constexpr int kTerminalKeyEnter = 0527;
// Ctrl+Z, read as a key: it suspends the game rather than typing anything.
inline constexpr int kTerminalSuspendCode = 0x1A;

// Enter (CR or the keypad's Enter) gives kKeyEnter, Backspace (DEL, BS or
// the named key) kKeyBackspace, any other byte but NUL itself; NUL and every
// other named key give kKeyNoCharacter.
Key KeyFromTerminalCode(int code);

}  // namespace noughts
