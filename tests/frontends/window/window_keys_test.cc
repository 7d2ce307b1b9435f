#include "frontends/window/window_keys.h"

#include <gtest/gtest.h>

#include "platform/scripted_frontend.h"

namespace noughts {
namespace {

TEST(WindowKeysTest, KeyPressesGiveEditorKeys) {
  struct Case {
    SDL_Keycode code;
    std::optional<Key> key;
  };
  const Case cases[] = {
      {SDLK_RETURN, kKeyEnter},        {SDLK_KP_ENTER, kKeyEnter},
      {SDLK_BACKSPACE, kKeyBackspace}, {SDLK_TAB, kKeyTab},
      {SDLK_ESCAPE, kKeyEscape},       {SDLK_UP, kKeyNoCharacter},
      {SDLK_LEFT, kKeyNoCharacter},    {SDLK_F1, kKeyNoCharacter},
      {SDLK_F12, kKeyNoCharacter},     {SDLK_DELETE, kKeyNoCharacter},
      {SDLK_HOME, kKeyNoCharacter},    {SDLK_a, std::nullopt},
      {SDLK_SPACE, std::nullopt},      {SDLK_1, std::nullopt},
      {SDLK_LSHIFT, std::nullopt},     {SDLK_KP_5, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFromKeyPress(c.code), c.key) << "key code " << c.code;
}

TEST(WindowKeysTest, TextInputGivesLatin1Bytes) {
  struct Case {
    const char* utf8;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"a", {'a'}},
      {"Q ,\"", {'Q', ' ', ',', '"'}},
      {"\xC3\xA9", {0xE9}},  // é
      {"\xC2\xA0", {0xA0}},  // no-break space
      {"a\xE2\x82\xAC"
       "b",
       {'a', 'b'}},                  // € has no byte on this screen
      {"\xF0\x9F\x98\x80x", {'x'}},  // nor has an emoji
      {"\xC3", {}},                  // cut-off sequence
      {"\xC3x", {'x'}},              // lead byte without its continuation
  };
  for (const Case& c : cases) EXPECT_EQ(KeysFromText(c.utf8), c.keys) << c.utf8;
}

TEST(WindowKeysTest, TheKeyThatEndsAPauseTypesNothing) {
  // Return would answer the question the game waits at; a letter key would
  // type its character through the text input that follows its press.
  for (SDL_Keycode ending : {SDLK_RETURN, SDLK_z, SDLK_LEFT, SDLK_ESCAPE}) {
    ScriptedFrontend frontend;
    Platform platform(frontend, ".");
    KeyPressOutcome pause = ForwardKeyPress(SDLK_PAUSE, platform);
    EXPECT_TRUE(platform.Paused());
    EXPECT_EQ(pause.typed, std::nullopt);  // Pause itself types nothing
    KeyPressOutcome end = ForwardKeyPress(ending, platform);
    EXPECT_FALSE(platform.Paused()) << "key code " << ending;
    EXPECT_EQ(end.typed, std::nullopt) << "key code " << ending;
    EXPECT_TRUE(end.endedPause) << "key code " << ending;
    // Once the pause is over, keys type again.
    KeyPressOutcome after = ForwardKeyPress(SDLK_RETURN, platform);
    EXPECT_EQ(after.typed, kKeyEnter);
    EXPECT_FALSE(after.endedPause);
  }
}

TEST(WindowKeysTest, ShiftAloneLeavesThePauseForTheLetterAfterIt) {
  ScriptedFrontend frontend;
  Platform platform(frontend, ".");
  ForwardKeyPress(SDLK_PAUSE, platform);
  for (SDL_Keycode modifier : {SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RALT, SDLK_CAPSLOCK}) {
    KeyPressOutcome outcome = ForwardKeyPress(modifier, platform);
    EXPECT_TRUE(platform.Paused()) << "key code " << modifier;
    EXPECT_FALSE(outcome.endedPause);
  }
  EXPECT_TRUE(ForwardKeyPress(SDLK_z, platform).endedPause);
  EXPECT_EQ(platform.keys().Size(), 0u);
}

}  // namespace
}  // namespace noughts
