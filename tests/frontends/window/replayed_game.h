// The game run in this process through the scripted platform, on the keys a
// window test typed into the window: it gives the text screen the window
// should show at that point.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_ring.h"
#include "platform/text_screen.h"

namespace noughts::testing {

// Learning files by name, with their bytes.
using FolderFiles = std::map<std::string, std::string>;

// The keys the game gets when `text` is typed into the window (as
// XClient::Type types it): its bytes, "\n" as Enter and "\t" as Tab.
std::vector<Key> KeysOfText(std::string_view text);
// The key the game gets when the key with this X keysym name is pressed.
Key KeyOfKeysym(std::string_view keysymName);

// The text screen the game shows while it waits for the key after `keys`,
// started in a folder of its own holding `files`. Nothing when the program
// ended before it ran out of keys.
std::optional<ScreenSnapshot> ScreenAfterKeys(const std::vector<Key>& keys,
                                              const FolderFiles& files = {});

}  // namespace noughts::testing
