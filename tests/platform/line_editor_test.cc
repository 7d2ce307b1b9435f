/*
 * Feeds keys one by one to an editor that draws on a text screen, and compares the answer as
 * typed, the value read from it and the screen itself. Two tables show which keys text and integer
 * fields take; the single tests after them cover the length limit, wrapping, scrolling and
 * backspacing. A refused key changes nothing, so the keys after it continue from what was taken
 * before. The last test gives whole answers to the value functions without an editor.
 */
#include "platform/line_editor.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace noughts {
namespace {

constexpr std::string_view kPrompt = "Q ";  // "Q ? " leaves the answer on column 5

std::string Blanks(size_t count) {
  return std::string(count, ' ');
}
// The text must not be longer than a row: the unsigned subtraction would wrap round and the string
// constructor would throw.
std::string RowOf(const std::string& text) {
  return text + Blanks(kScreenColumns - text.size());
}

// A question asked on row `row`: the prompt is placed, then keys are typed.
class EditorFixture {
 public:
  explicit EditorFixture(FieldKind kind, int row = 1) : editor_(screen_, kind) {
    for (int r = 1; r < row; ++r) screen_.PrintLine({Text("line " + std::to_string(r))});
    screen_.PrintPrompt(kPrompt);
  }

  // Feeds each byte of `keys` as a key; Enter must not be among them.
  void Type(std::string_view keys) {
    // Plain char may be signed. Without the cast, the byte 0xE9 would arrive as key -23 instead of
    // 233.
    for (char c : keys) Press(static_cast<unsigned char>(c));
  }
  void Press(Key key) { EXPECT_FALSE(editor_.Feed(key)) << "key " << key; }
  void PressEnter() { EXPECT_TRUE(editor_.Feed(kKeyEnter)); }

  TextScreen& screen() { return screen_; }
  LineEditor& editor() { return editor_; }

 private:
  // Must stay declared before the editor, which is initialised with it; members are constructed in
  // the order of their declaration.
  TextScreen screen_;
  LineEditor editor_;
};

// One row of the table for text fields: the keys fed, what they leave on the screen, and the
// value, which loses the quotes around a quoted answer.
struct TextCase {
  const char* name;
  std::string keys;
  std::string answer;  // as typed and shown
  std::string value;
};
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class TextAnswerTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextAnswerTest, KeysGiveAnswerEchoAndValue) {
  const TextCase& c = GetParam();
  EditorFixture fixture(FieldKind::kText);
  fixture.Type(c.keys);
  EXPECT_EQ(fixture.editor().answer(), c.answer);
  EXPECT_EQ(fixture.editor().textValue(), c.value);
  EXPECT_EQ(fixture.screen().Row(1), RowOf("Q ? " + c.answer));
  // The prompt fills columns 1 to 4, so an empty answer has the cursor on column 5. The formula
  // holds only while the answer stays on the first row.
  EXPECT_EQ(fixture.screen().CursorColumn(), 5 + static_cast<int>(c.answer.size()));
  fixture.PressEnter();
  EXPECT_EQ(fixture.screen().CursorRow(), 2);
  EXPECT_EQ(fixture.screen().CursorColumn(), 1);
}

// A quote is special only as the first character: there it lets commas in, and a second quote
// closes the answer to all further characters. Backspace over that closing quote opens it again,
// so ",Z" is then taken. Tab fills up to a multiple of eight counted from the start of the answer,
// an opening quote included: "ABC" gets five blanks, a quote and "A" get six. The literal with the
// control keys is split before "B" because B would otherwise be read as part of the hex escape.
const TextCase kTextCases[] = {
    {"Empty", "", "", ""},
    {"Letter", "y", "y", "y"},
    {"BlankBeforeYIsKept", " Y", " Y", " Y"},
    {"CommaRefusedUnquoted", "A,B", "AB", "AB"},
    {"QuotedKeepsComma", "\"A,B\"", "\"A,B\"", "A,B"},
    {"QuotedY", "\"Y\"", "\"Y\"", "Y"},
    {"NothingAfterClosingQuote", "\"Y\"x,\" \t", "\"Y\"", "Y"},
    {"UnclosedQuoteValueIsTheRest", "\"a, b", "\"a, b", "a, b"},
    {"LaterQuoteIsOrdinary", "A\"B,C\"", "A\"BC\"", "A\"BC\""},
    {"BlankThenQuoteIsUnquoted", " \"A,B", " \"AB", " \"AB"},
    {"BackspaceRemovesLast", "ABC\b\bD", "AD", "AD"},
    {"BackspaceOnEmptyDoesNothing", "\b\bA\b\bB", "B", "B"},
    {"BackspaceReopensQuote", "\"Y\"\b,Z\"", "\"Y,Z\"", "Y,Z"},
    {"TabFromEmptyGivesEight", "\t", Blanks(8), Blanks(8)},
    {"TabToNextMultipleOfEight", "ABC\tD", "ABC" + Blanks(5) + "D", "ABC" + Blanks(5) + "D"},
    {"TabAtMultipleGivesEight", "ABCDEFGH\tX", "ABCDEFGH" + Blanks(8) + "X",
     "ABCDEFGH" + Blanks(8) + "X"},
    {"TabInsideQuotes", "\"A\tB\"", "\"A" + Blanks(6) + "B\"", "A" + Blanks(6) + "B"},
    {"IgnoredControlKeys",
     "A\x07\x0a\x0b\x0c\x1c\x1d\x1e\x1f"
     "B",
     "AB", "AB"},
    {"OtherControlAndHighBytesAreCharacters", "\x1b\x01\xe9\xff", "\x1b\x01\xe9\xff",
     "\x1b\x01\xe9\xff"},
};

// The names become part of the test names, so each must be unique in its table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Keys, TextAnswerTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The answer is the part of the keys that was taken; the value is that text read as a signed
// number of the field's size.
struct IntegerCase {
  const char* name;
  FieldKind kind;
  std::string keys;
  std::string answer;
  int64_t value;
};
void PrintTo(const IntegerCase& c, std::ostream* os) {
  *os << c.name;
}

class IntegerAnswerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerAnswerTest, KeysGiveAnswerEchoAndValue) {
  const IntegerCase& c = GetParam();
  EditorFixture fixture(c.kind);
  fixture.Type(c.keys);
  EXPECT_EQ(fixture.editor().answer(), c.answer);
  EXPECT_EQ(fixture.editor().integerValue(), c.value);
  EXPECT_EQ(fixture.screen().Row(1), RowOf("Q ? " + c.answer));
  fixture.PressEnter();
  EXPECT_EQ(fixture.screen().CursorRow(), 2);
}

constexpr FieldKind k16 = FieldKind::kInt16;
constexpr FieldKind k64 = FieldKind::kInt64;
// Taken from numeric_limits because the smallest value cannot be written as a plain literal: the
// minus sign would apply to a number already too large for int64_t.
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

// A digit is refused when it would take the number out of range: "32768" stops at 3276, while
// "-32768" still fits. The forms with an ampersand are read as bit patterns, so &HFFFF is -1 in 16
// bits but 65535 in 64. There the limit is the number of bits: the last digit of &H10000 is
// refused, which leaves &H1000, or 4096, while leading zeros cost nothing. In 64 bits, octal 1
// with 21 sevens is all ones; 2 with 21 zeros would be 2 to the power 64, so its last zero is
// refused, leaving 2 to the power 61.
const IntegerCase kIntegerCases[] = {
    {"Empty", k16, "", "", 0},
    {"Digits", k16, "12", "12", 12},
    {"LetterRefused", k16, "A1b2", "12", 12},
    {"BlankRefused", k16, " 1 2\t", "12", 12},
    {"PlusRefused", k16, "+5", "5", 5},
    {"PointRefused", k16, "1.5", "15", 15},
    {"CommaRefused", k16, "1,5", "15", 15},
    {"DigitAfterLeadingZeroRefused", k16, "05", "0", 0},
    {"LoneZero", k16, "0", "0", 0},
    {"LoneMinus", k16, "-", "-", 0},
    {"Negative", k16, "-5", "-5", -5},
    {"MinusZero", k16, "-0", "-0", 0},
    {"DigitAfterMinusZeroRefused", k16, "-07", "-0", 0},
    {"SecondMinusRefused", k16, "--5-", "-5", -5},
    {"Max16", k16, "32767", "32767", 32767},
    {"Min16", k16, "-32768", "-32768", -32768},
    {"LastDigitOf32768Refused", k16, "32768", "3276", 3276},
    {"LastDigitOfMinus32769Refused", k16, "-32769", "-3276", -3276},
    {"SixDigitsRefused", k16, "999999", "9999", 9999},
    {"BackspaceThenDigit", k16, "3277\b\b67", "3267", 3267},
    {"BackspaceAfterRefusalWorksOnWhatWasTaken", k16, "32768\b9", "3279", 3279},
    {"HexFFFFIsMinusOne", k16, "&HFFFF", "&HFFFF", -1},
    {"HexLowerCase", k16, "&hff", "&hff", 255},
    {"Hex7FFF", k16, "&H7FFF", "&H7FFF", 32767},
    {"Hex8000", k16, "&H8000", "&H8000", -32768},
    {"HexFifthDigitRefused", k16, "&H10000", "&H1000", 4096},
    {"HexLeadingZerosAllowed", k16, "&H0000FFFF", "&H0000FFFF", -1},
    {"HexBadDigitRefused", k16, "&HG1", "&H1", 1},
    {"OctalMinusOne", k16, "&O177777", "&O177777", -1},
    {"OctalOverflowRefused", k16, "&o200000", "&o20000", 8192},
    {"OctalEightRefused", k16, "&O78", "&O7", 7},
    {"BinarySixteenOnes", k16, "&B11111111111111111", "&B1111111111111111", -1},
    {"BinaryTwoRefused", k16, "&b102", "&b10", 2},
    {"LoneAmpersand", k16, "&", "&", 0},
    {"AmpersandAndLetter", k16, "&H", "&H", 0},
    {"OtherLetterAfterAmpersandRefused", k16, "&X&7", "&", 0},
    {"DigitRightAfterAmpersandRefused", k16, "&1", "&", 0},
    {"MinusBeforeAmpersandRefused", k16, "-&H1", "-1", -1},
    {"MinusInsideHexRefused", k16, "&H-1", "&H1", 1},
    {"AmpersandAfterDigitRefused", k16, "1&H", "1", 1},
    {"Beyond16BitsIn64", k64, "32768", "32768", 32768},
    {"Max64", k64, "9223372036854775807", "9223372036854775807", kMax64},
    {"Min64", k64, "-9223372036854775808", "-9223372036854775808", kMin64},
    {"LastDigitPastMax64Refused", k64, "9223372036854775808", "922337203685477580",
     922337203685477580},
    {"LastDigitPastMin64Refused", k64, "-9223372036854775809", "-922337203685477580",
     -922337203685477580},
    {"Hex64MinusOne", k64, "&HFFFFFFFFFFFFFFFFF", "&HFFFFFFFFFFFFFFFF", -1},
    {"Hex64Min", k64, "&H8000000000000000", "&H8000000000000000", kMin64},
    {"HexFFFFIn64", k64, "&HFFFF", "&HFFFF", 65535},
    {"Octal64MinusOne", k64, "&O1" + std::string(21, '7') + "0", "&O1" + std::string(21, '7'), -1},
    {"Octal64Min", k64, "&O1" + std::string(21, '0'), "&O1" + std::string(21, '0'), kMin64},
    {"Octal64Overflow", k64, "&O2" + std::string(21, '0'), "&O2" + std::string(20, '0'),
     int64_t{1} << 61},
    {"Binary64Ones", k64, "&B" + std::string(65, '1'), "&B" + std::string(64, '1'), -1},
};

INSTANTIATE_TEST_SUITE_P(Keys, IntegerAnswerTest, ::testing::ValuesIn(kIntegerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineEditorTest, RefusedKeyChangesNothingOnScreen) {
  struct Case {
    FieldKind kind;
    std::string typed;
    Key refused;
  };
  const Case cases[] = {
      {k16, "3276", '8'},
      {k16, "0", '1'},
      {k16, "", ' '},
      {k16, "1", kKeyTab},
      {k64, "", '+'},
      {FieldKind::kText, "A", ','},
      {FieldKind::kText, "\"Y\"", 'Z'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + " then key " + std::to_string(c.refused));
    EditorFixture fixture(c.kind);
    fixture.Type(c.typed);
    ScreenSnapshot before = fixture.screen().Snapshot();
    fixture.Press(c.refused);
    ScreenSnapshot after = fixture.screen().Snapshot();
    // Equal rows alone would not tell a refusal from a character printed and taken back, so the
    // version is compared too.
    EXPECT_EQ(after.version, before.version);
    EXPECT_EQ(after.rows, before.rows);
    EXPECT_EQ(fixture.editor().answer(), c.typed);
  }
}

TEST(LineEditorTest, KeysWithoutACharacterAddNothing) {
  EditorFixture fixture(FieldKind::kText);
  // Keys outside 0 to 255 must be dropped, not cut down to a byte: 256 would become 0, 1000 would
  // become 232 and -7 would become 249.
  for (Key key : {kKeyNoCharacter, -7, 256, 1000, 7, 10, 11, 12, 28, 29, 30, 31}) {
    fixture.Press(key);
  }
  EXPECT_EQ(fixture.editor().answer(), "");
  EXPECT_EQ(fixture.screen().CursorColumn(), 5);
}

TEST(LineEditorTest, The256thCharacterIsRefused) {
  EditorFixture fixture(FieldKind::kText);
  fixture.Type(std::string(255, 'a'));
  int row = fixture.screen().CursorRow();
  int column = fixture.screen().CursorColumn();
  // With 255 characters in place, a tab must add no blank at all, just as a letter is refused.
  fixture.Type("b\t ");
  EXPECT_EQ(fixture.editor().answer(), std::string(255, 'a'));
  EXPECT_EQ(fixture.screen().CursorRow(), row);
  EXPECT_EQ(fixture.screen().CursorColumn(), column);
  // 4 + 255 characters: rows 1 to 3 full, 19 on row 4.
  EXPECT_EQ(fixture.screen().Row(4), RowOf(std::string(19, 'a')));

  // One backspace makes room for exactly one more character.
  fixture.Type("\bc");
  EXPECT_EQ(fixture.editor().answer(), std::string(254, 'a') + "c");
}

TEST(LineEditorTest, TabStopsAt255Characters) {
  EditorFixture fixture(FieldKind::kText);
  // The next multiple of eight after 250 is 256, which asks for six blanks, but only five fit
  // below the limit.
  fixture.Type(std::string(250, 'a') + "\t");
  EXPECT_EQ(fixture.editor().answer(), std::string(250, 'a') + Blanks(5));
}

TEST(LineEditorTest, LongAnswerInAnAmpersandFormStopsAt255) {
  EditorFixture fixture(k16);
  // Leading zeros never overflow the number, so here the length is what stops the typing: "&H" and
  // 253 zeros make 255 characters. The closing 1 comes too late and the value stays 0.
  fixture.Type("&H" + std::string(300, '0') + "1");
  EXPECT_EQ(fixture.editor().answer(), "&H" + std::string(253, '0'));
  EXPECT_EQ(fixture.editor().integerValue(), 0);
}

// "Q ? " takes columns 1-4, so the 76th character lands on column 80.
TEST(LineEditorTest, TypingWrapsAtColumn80AndBackspaceFollowsTheWrap) {
  EditorFixture fixture(FieldKind::kText);
  TextScreen& screen = fixture.screen();
  fixture.Type(std::string(76, 'a'));
  EXPECT_EQ(screen.Row(1), "Q ? " + std::string(76, 'a'));
  // Parked means that column 80 has been written and the cursor still stands on it; row 2 is not
  // entered until another character comes.
  EXPECT_TRUE(screen.Parked());

  fixture.Type("b");
  EXPECT_EQ(screen.Row(2), RowOf("b"));
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.CursorColumn(), 2);

  fixture.Type("\b");  // back to the park on column 80 of row 1
  EXPECT_EQ(screen.Row(2), Blanks(80));
  EXPECT_TRUE(screen.Parked());
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 80);

  fixture.Type("c");
  EXPECT_EQ(screen.Row(2), RowOf("c"));

  fixture.Type("\b\b");  // the character on column 80 goes too
  EXPECT_EQ(screen.Row(1), RowOf("Q ? " + std::string(75, 'a')));
  // The cursor is on column 80 as it was in the park, but the column is now free, so the next
  // character goes there and not on row 2.
  EXPECT_FALSE(screen.Parked());
  EXPECT_EQ(screen.CursorColumn(), 80);

  fixture.Type("d");
  EXPECT_EQ(screen.Row(1), "Q ? " + std::string(75, 'a') + "d");
  fixture.PressEnter();  // one new line from the park
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(fixture.editor().answer(), std::string(75, 'a') + "d");
}

TEST(LineEditorTest, AnswerAfterAParkedPromptBeginsOnTheNextRow) {
  TextScreen screen;
  // The prompt text has 78 characters and "? " adds two more, so the prompt ends exactly on column
  // 80.
  screen.PrintPrompt(std::string(77, 'p') + " ");
  ASSERT_TRUE(screen.Parked());
  LineEditor editor(screen, FieldKind::kText);
  editor.Feed('x');
  EXPECT_EQ(screen.Row(2), RowOf("x"));
  // Has to return to the end of the prompt on row 1, although the answer itself never stood on
  // that row.
  editor.Feed(kKeyBackspace);
  EXPECT_EQ(screen.Row(2), Blanks(80));
  EXPECT_TRUE(screen.Parked());

  editor.Feed(kKeyEnter);  // as if nothing had been typed: one new line
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(LineEditorTest, BackspaceCopesWithAScrollCausedByTyping) {
  EditorFixture fixture(FieldKind::kText, /*row=*/29);
  TextScreen& screen = fixture.screen();
  // The scroll moves the first row of the answer from 29 to 28, and the editor has to follow it
  // there, or later backspaces would clear the wrong cells.
  fixture.Type(std::string(76, 'a') + "bcd");  // "b" wraps from row 29: the screen scrolls
  EXPECT_EQ(screen.ScrollCount(), 1u);
  EXPECT_EQ(screen.Row(28), "Q ? " + std::string(76, 'a'));
  EXPECT_EQ(screen.Row(29), RowOf("bcd"));
  EXPECT_EQ(screen.Row(27), RowOf("line 28"));

  // Removes "bcd" and two of the 76 letters. The remaining 74 end on column 78, so the cursor
  // stands on 79. Going back does not undo the scroll.
  fixture.Type(std::string(5, '\b'));
  EXPECT_EQ(screen.Row(28), RowOf("Q ? " + std::string(74, 'a')));
  EXPECT_EQ(screen.Row(29), Blanks(80));
  EXPECT_EQ(screen.CursorRow(), 28);
  EXPECT_EQ(screen.CursorColumn(), 79);
  EXPECT_EQ(screen.ScrollCount(), 1u);

  // "x" and "y" fill columns 79 and 80, and "z" wraps onto row 29, which is free again.
  fixture.Type("xyz");  // no further scroll: row 28 wraps onto row 29
  EXPECT_EQ(screen.ScrollCount(), 1u);
  EXPECT_EQ(screen.Row(28), "Q ? " + std::string(74, 'a') + "xy");
  EXPECT_EQ(screen.Row(29), RowOf("z"));

  // The answer has 77 characters, so the last three backspaces meet an empty answer and must not
  // eat into the prompt.
  fixture.Type(std::string(80, '\b'));
  EXPECT_EQ(fixture.editor().answer(), "");
  EXPECT_EQ(screen.Row(28), RowOf("Q ? "));
  EXPECT_EQ(screen.Row(29), Blanks(80));
  EXPECT_EQ(screen.CursorRow(), 28);
  EXPECT_EQ(screen.CursorColumn(), 5);
}

TEST(LineEditorTest, EnterOnRow29ScrollsAndLeavesTheAnswerAbove) {
  EditorFixture fixture(FieldKind::kText, /*row=*/29);
  fixture.Type("Y");
  fixture.PressEnter();
  // The new line moves the text up by one row instead of moving the cursor down, so the answer is
  // found on row 28.
  EXPECT_EQ(fixture.screen().Row(28), RowOf("Q ? Y"));
  EXPECT_EQ(fixture.screen().CursorRow(), 29);
  EXPECT_EQ(fixture.screen().CursorColumn(), 1);
}

// These functions get a complete text, so they can meet forms that the editor would have stopped
// partway. Such an answer counts as 0 as a whole and not as its valid beginning: "1 " gives 0, not
// 1, and "99999" is not cut to 9999.
TEST(AnswerValueTest, ValuesOfAnswersThatCannotBeTypedAreZero) {
  for (std::string_view answer : {"abc", "+1", "1 ", "00", "99999", "-&H1", "&Z", "&H1G"}) {
    SCOPED_TRACE(answer);
    EXPECT_FALSE(IsValidAnswer(answer, k16));
    EXPECT_EQ(IntegerValueOf(answer, k16), 0);
  }
}

}  // namespace
}  // namespace noughts
