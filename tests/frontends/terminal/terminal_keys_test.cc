/*
 * Checks KeyFromTerminalCode against a table that pairs a terminal code with the editor key it
 * must give. The parameterised fixture turns each table row into a test of its own, so one wrong
 * mapping does not hide the others. Several codes fold into one key, as with the three for Enter
 * or Backspace; other byte values from 1 to 255 pass through unchanged; and zero, negative numbers
 * and the remaining codes above 255 give kKeyNoCharacter.
 */
#include "frontends/terminal/terminal_keys.h"

#include <gtest/gtest.h>

namespace noughts {
namespace {

struct KeyCase {
  // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  int code;
  Key key;
};

// Named-key codes as the terminal library reports them.
constexpr int kArrowUp = 0403;
// The leading 0 makes these octal: 0404 is 260, just past 255, the largest value a byte can have.
constexpr int kArrowLeft = 0404;
constexpr int kHome = 0406;
constexpr int kFunctionKey1 = 0411;
constexpr int kFunctionKey12 = 0424;
constexpr int kDelete = 0512;
constexpr int kResize = 0632;
constexpr int kLastNamedKey = 0777;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << "code " << c.code << " -> " << c.key;
}

class TerminalKeysTest : public testing::TestWithParam<KeyCase> {};

TEST_P(TerminalKeysTest, TerminalCodeGivesEditorKey) {
  EXPECT_EQ(KeyFromTerminalCode(GetParam().code), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TerminalKeysTest,
    testing::Values(
        KeyCase{"CarriageReturn", '\r', kKeyEnter}, KeyCase{"LineFeedIsNoEnter", '\n', '\n'},
        KeyCase{"KeypadEnter", kTerminalKeyEnter, kKeyEnter},
        KeyCase{"Delete127", 0x7F, kKeyBackspace}, KeyCase{"ControlH", 0x08, kKeyBackspace},
        KeyCase{"NamedBackspace", kTerminalKeyBackspace, kKeyBackspace},
        KeyCase{"Tab", '\t', kKeyTab}, KeyCase{"Escape", 27, kKeyEscape},
        KeyCase{"LowerLetter", 'e', 'e'}, KeyCase{"UpperLetter", 'Q', 'Q'},
        KeyCase{"Blank", ' ', ' '}, KeyCase{"Comma", ',', ','}, KeyCase{"DoubleQuote", '"', '"'},
        KeyCase{"Digit", '7', '7'}, KeyCase{"Tilde", '~', '~'}, KeyCase{"ControlA", 0x01, 0x01},
        KeyCase{"ControlG", 0x07, 0x07}, KeyCase{"ControlQ", 0x11, 0x11},
        KeyCase{"ControlS", 0x13, 0x13}, KeyCase{"ControlBackslash", 0x1C, 0x1C},
        KeyCase{"Byte128", 0x80, 0x80}, KeyCase{"Utf8LeadByte", 0xC3, 0xC3},
        KeyCase{"Byte255", 0xFF, 0xFF}, KeyCase{"Nul", 0x00, kKeyNoCharacter},
        KeyCase{"ArrowUp", kArrowUp, kKeyNoCharacter},
        KeyCase{"ArrowLeft", kArrowLeft, kKeyNoCharacter}, KeyCase{"Home", kHome, kKeyNoCharacter},
        KeyCase{"F1", kFunctionKey1, kKeyNoCharacter},
        KeyCase{"F12", kFunctionKey12, kKeyNoCharacter},
        KeyCase{"DeleteKey", kDelete, kKeyNoCharacter}, KeyCase{"Resize", kResize, kKeyNoCharacter},
        KeyCase{"LastNamedKey", kLastNamedKey, kKeyNoCharacter},
        KeyCase{"CodeYes", kTerminalNamedKeyBase, kKeyNoCharacter},
        KeyCase{"BeyondNamedKeys", 0x10000, kKeyNoCharacter},
        KeyCase{"Negative", -1, kKeyNoCharacter}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace noughts
