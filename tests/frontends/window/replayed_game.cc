/*
 * Plays the game in this process on scripted keys and keeps the screen it stood on when the script
 * was used up. Typed text and keysym names are first turned into key codes, so a run here can
 * follow the input given to a window. ScreenAfterKeys queues the keys, runs the program and hands
 * back the noted snapshot.
 */
#include "frontends/window/replayed_game.h"

#include <fstream>

#include "platform/platform.h"
#include "platform/scripted_frontend.h"
#include "shell/game.h"
#include "support/temp_folder.h"

namespace noughts::testing {
namespace {

// Notes the screen when the game first waits for a key beyond the script.
class ScreenWhenKeysRunOut : public ScriptedFrontend {
 public:
  void WaitForKeys(Platform& platform) override {
    // Noted before the base class handles the wait, so nothing it does can change the screen that
    // is kept.
    if (KeysLeft() == 0 && !screen) screen = platform.screen().Snapshot();
    ScriptedFrontend::WaitForKeys(platform);
  }

  std::optional<ScreenSnapshot> screen;
};

}  // namespace

std::vector<Key> KeysOfText(std::string_view text) {
  std::vector<Key> keys;
  for (char c : text) {
    switch (c) {
      case '\n':
        keys.push_back(kKeyEnter);
        break;
      case '\t':
        keys.push_back(kKeyTab);
        break;
      default:
        // The cast keeps bytes above 127 positive where char is signed: 0xE9 becomes 233, not -23.
        keys.push_back(static_cast<unsigned char>(c));
    }
  }
  return keys;
}

Key KeyOfKeysym(std::string_view keysymName) {
  if (keysymName == "Return") return kKeyEnter;
  if (keysymName == "BackSpace") return kKeyBackspace;
  if (keysymName == "Tab") return kKeyTab;
  if (keysymName == "Escape") return kKeyEscape;
  if (keysymName.size() == 1) return static_cast<unsigned char>(keysymName[0]);
  return kKeyNoCharacter;  // arrows, function keys and the like
}

std::optional<ScreenSnapshot> ScreenAfterKeys(const std::vector<Key>& keys,
                                              const FolderFiles& files) {
  TempFolder folder("noughts-replay");
  for (const auto& [name, bytes] : files) {
    // The temporary stream closes at the end of the statement, so each file is written out before
    // the program starts.
    std::ofstream(folder.path() / name, std::ios::binary) << bytes;
  }
  ScreenWhenKeysRunOut frontend;
  for (Key key : keys) frontend.PressKey(key);
  Platform platform(frontend, folder.path());
  RunProgram(platform);
  return frontend.screen;
}

}  // namespace noughts::testing
