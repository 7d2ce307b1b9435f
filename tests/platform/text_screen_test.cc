/*
 * Drives a TextScreen through its print calls and compares the result as whole 80-character rows
 * plus cursor position and park state. Each test starts with a fresh screen at row 1, column 1,
 * and the table-driven tests call ClearScreen before each case because one screen serves the whole
 * table. PrintLine works item by item, so the expected rows depend on where the previous item left
 * the cursor. A print that fills column 80 without a new line leaves the cursor parked there, and
 * several tests check what ends that state. Ordinary lines scroll within rows 1 to 29, while row
 * 30 is written through PutAt.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace noughts {
namespace {

std::string Blanks(size_t count) {
  return std::string(count, ' ');
}

// A row as it should read: `text` then blanks up to column 80.
std::string RowOf(const std::string& text) {
  // The text may have at most 80 characters. The subtraction is unsigned, so a longer text would
  // give a huge count and std::string would throw.
  return text + Blanks(kScreenColumns - text.size());
}

class TextScreenTest : public ::testing::Test {
 protected:
  // Brings the cursor to `column` of the current row with blanks.
  void MoveToColumn(int column) {
    // The target must not lie left of the cursor, or the negative difference turns into a huge
    // size_t. From column 1, a target of 80 prints 79 blanks, which puts the cursor on column 80
    // without parking it.
    screen.PrintString(Blanks(column - screen.CursorColumn()), false);
  }
  void ExpectCursor(int row, int column, bool parked = false) {
    EXPECT_EQ(screen.CursorRow(), row);
    EXPECT_EQ(screen.CursorColumn(), column);
    EXPECT_EQ(screen.Parked(), parked);
  }

  TextScreen screen;
};

struct LineCase {
  size_t length;
  int rowsFilled;  // rows holding characters
  int nextRow;     // where the next line begins
};

TEST_F(TextScreenTest, OneLongItemFromColumnOneWrapsAfterColumn80) {
  // The pairs sit on both sides of each row end. With 80 characters the row is full, yet the
  // line's own new line leads to row 2 and not to row 3; with 81 one character spills over and the
  // next line begins on row 3.
  const LineCase cases[] = {{1, 1, 2},  {79, 1, 2},  {80, 1, 2},
                            {81, 2, 3}, {160, 2, 3}, {161, 3, 4}};
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.length);
    screen.ClearScreen();
    std::string text(c.length, '#');
    screen.PrintLine({Text(text)});
    for (int row = 1; row <= c.rowsFilled; ++row) {
      // For length 161, row 3 takes the substring from offset 160, a single character, and RowOf
      // pads it to 80.
      EXPECT_EQ(screen.Row(row), RowOf(text.substr((row - 1) * 80, 80)));
    }
    EXPECT_EQ(screen.Row(c.rowsFilled + 1), Blanks(80));
    ExpectCursor(c.nextRow, 1);
  }
}

TEST_F(TextScreenTest, ItemThatWouldRunPastColumn80StartsANewRow) {
  // 70 and 10 characters fill the row exactly, so the second item stays on row 1 and "c" opens row
  // 2.
  screen.PrintLine({Text(std::string(70, 'a')), Text(std::string(10, 'b')), Text("c")});
  EXPECT_EQ(screen.Row(1), std::string(70, 'a') + std::string(10, 'b'));
  EXPECT_EQ(screen.Row(2), RowOf("c"));
  ExpectCursor(3, 1);

  screen.ClearScreen();
  // One character more, 70 + 11 = 81, moves the whole second item down; it is not split at column
  // 80.
  screen.PrintLine({Text(std::string(70, 'a')), Text(std::string(11, 'b'))});
  EXPECT_EQ(screen.Row(1), RowOf(std::string(70, 'a')));
  EXPECT_EQ(screen.Row(2), RowOf(std::string(11, 'b')));
}

TEST_F(TextScreenTest, EnsureFitsOnLineTakesANewLineOnlyWhenNeeded) {
  struct Case {
    int column;
    size_t length;
    int rowAfter;
  };
  // A text fits when column + length - 1 is at most 80: from column 2, 79 characters end on column
  // 80 and 80 would end on 81. An empty text takes no new line.
  const Case cases[] = {
      {1, 200, 1},  // column 1: the text wraps instead
      {2, 79, 1},  {2, 80, 2}, {80, 1, 1}, {80, 2, 2}, {40, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << " length " << c.length);
    screen.ClearScreen();
    MoveToColumn(c.column);
    screen.EnsureFitsOnLine(c.length);
    EXPECT_EQ(screen.CursorRow(), c.rowAfter);
    EXPECT_EQ(screen.CursorColumn(), c.rowAfter == 1 ? c.column : 1);
  }
}

TEST_F(TextScreenTest, NumberItemsTakeTheirDigitsPlusTwoColumns) {
  struct Case {
    int64_t value;
    std::string text;
  };
  // Zero and positive numbers carry a blank where the minus sign would stand, and one blank
  // follows each number. The int64_t minimum is included because it has no positive counterpart,
  // so its digits cannot be had by plain negation.
  const Case cases[] = {{0, " 0 "},
                        {12, " 12 "},
                        {-5, "-5 "},
                        {std::numeric_limits<int64_t>::min(), "-9223372036854775808 "},
                        {std::numeric_limits<int64_t>::max(), " 9223372036854775807 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    screen.ClearScreen();
    screen.PrintLine({Number(c.value)}, /*continued=*/true);
    EXPECT_EQ(screen.Row(1), RowOf(c.text));
    // The continued line leaves the cursor right behind the trailing blank: " 12 " is four wide,
    // so the cursor stands on column 5.
    ExpectCursor(1, static_cast<int>(c.text.size()) + 1);
  }
}

TEST_F(TextScreenTest, TabTextForEachColumn) {
  struct Case {
    int column;
    int64_t n;
    std::string text;
  };
  // Targets above 80 are reduced by whole rows, so 90 and 170 both mean column 10, while 80 stays
  // column 80. 160, 0 and -3 all end at column 1. A target left of the cursor gives "\r" first,
  // then the blanks counted from column 1: from column 20, tab 10 is "\r" and nine blanks.
  const Case cases[] = {
      {1, 90, Blanks(9)},          {1, 10, Blanks(9)}, {10, 10, ""},
      {1, 80, Blanks(79)},         {1, 160, ""},       {1, 0, ""},
      {20, 10, "\r" + Blanks(9)},  {5, -3, "\r"},      {80, 1, "\r"},
      {30, 170, "\r" + Blanks(9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << " tab " << c.n);
    screen.ClearScreen();
    MoveToColumn(c.column);
    EXPECT_EQ(screen.TabText(c.n), c.text);
  }
}

TEST_F(TextScreenTest, TabNinetyFromColumnOneBringsNextItemToColumnTen) {
  screen.PrintLine({Tab(90), Text("X")});
  EXPECT_EQ(screen.Row(1), RowOf(Blanks(9) + "X"));
}

TEST_F(TextScreenTest, TabLeftOfTheCursorGoesToThatColumnOfTheNextRow) {
  // The twenty letters leave the cursor on column 21, so column 10 can be reached only on the next
  // row.
  screen.PrintLine({Text(std::string(20, 'a')), Tab(10), Text("X")});
  EXPECT_EQ(screen.Row(1), RowOf(std::string(20, 'a')));
  EXPECT_EQ(screen.Row(2), RowOf(Blanks(9) + "X"));
  ExpectCursor(3, 1);
}

TEST_F(TextScreenTest, MenuStyleLineWithTabsAndNumbers) {
  screen.PrintLine({Tab(5), Text("GAMES"), Tab(20), Number(7), Text("X")});
  // GAMES covers columns 5 to 9, ten blanks lead from 10 to 20, " 7 " takes 20 to 22 and X lands
  // on 23.
  EXPECT_EQ(screen.Row(1), RowOf("    GAMES" + Blanks(10) + " 7 X"));
}

TEST_F(TextScreenTest, NewLineOnRow29ScrollsRowsOneTo29AndLeavesRow30) {
  screen.PutAt(kScreenRows, 1, "BOTTOM");
  // The first 28 new lines walk the cursor from row 1 to row 29. The 29th has no row left to go
  // to, so it scrolls once: L1 drops out and L29 moves up to row 28.
  for (int line = 1; line <= 29; ++line) screen.PrintLine({Text("L" + std::to_string(line))});
  EXPECT_EQ(screen.ScrollCount(), 1u);
  EXPECT_EQ(screen.Row(1), RowOf("L2"));
  EXPECT_EQ(screen.Row(28), RowOf("L29"));
  EXPECT_EQ(screen.Row(29), Blanks(80));
  EXPECT_EQ(screen.Row(30), RowOf("BOTTOM"));
  ExpectCursor(29, 1);

  screen.PrintLine({Text("L30")});
  EXPECT_EQ(screen.ScrollCount(), 2u);
  EXPECT_EQ(screen.Row(28), RowOf("L30"));
  EXPECT_EQ(screen.Row(30), RowOf("BOTTOM"));
}

TEST_F(TextScreenTest, RowThirtyStaysEmptyWhileLinesScroll) {
  // Each line fills its row and also asks for a new line. These must count as one step, or blank
  // rows would appear between the lines.
  for (int line = 1; line <= 40; ++line) screen.PrintLine({Text(std::string(80, 'x'))});
  EXPECT_EQ(screen.Row(30), Blanks(80));
  EXPECT_EQ(screen.Row(29), Blanks(80));
  EXPECT_EQ(screen.Row(1), std::string(80, 'x'));
}

TEST_F(TextScreenTest, PrintThatFillsColumn80WithoutNewLineParks) {
  screen.PrintString(std::string(80, 'a'), false);
  ExpectCursor(1, 80, /*parked=*/true);
  EXPECT_EQ(screen.Row(1), std::string(80, 'a'));
}

TEST_F(TextScreenTest, ParkedCursorKeepsItsParkForNothingButText) {
  screen.PrintString(std::string(80, 'a'), false);
  // From column 80 without a park, a text of 10 would take a new line here. The parked cursor is
  // exempt, because the next text starts a new row anyway and a second step would leave a row
  // empty.
  screen.EnsureFitsOnLine(10);
  ExpectCursor(1, 80, true);
  screen.PrintString("", false);
  ExpectCursor(1, 80, true);
  screen.PrintString("b", false);  // a text after a park begins on the next row
  EXPECT_EQ(screen.Row(1), std::string(80, 'a'));
  EXPECT_EQ(screen.Row(2), RowOf("b"));
  ExpectCursor(2, 2);
}

TEST_F(TextScreenTest, SnapshotShowsTheCursorWhereTheNextCharacterGoes) {
  screen.PrintString(std::string(79, 'a'), false);
  ScreenSnapshot snapshot = screen.Snapshot();
  EXPECT_EQ(snapshot.cursorRow, 1);
  EXPECT_EQ(snapshot.cursorColumn, 80);
  screen.PrintString("b", false);  // parks on column 80
  snapshot = screen.Snapshot();
  EXPECT_EQ(snapshot.cursorRow, 2) << "shown over the last character";
  EXPECT_EQ(snapshot.cursorColumn, 1);
  // On the last scrolling row the next character comes below the text too,
  // once the rows have moved up.
  screen.MoveCursor(kScrollRows, 80, /*parked=*/true);
  snapshot = screen.Snapshot();
  EXPECT_EQ(snapshot.cursorRow, kScrollRows + 1);
  EXPECT_EQ(snapshot.cursorColumn, 1);
}

TEST_F(TextScreenTest, EmptyTextWithNewLineEndsAParkWithOneNewLine) {
  screen.PrintString(std::string(80, 'a'), false);
  // The park's pending step and the requested new line merge into one, so the cursor is on row 2
  // and not row 3.
  screen.PrintString("", true);
  ExpectCursor(2, 1);
}

TEST_F(TextScreenTest, ItemAfterAParkSkipsTheFitTestAndStartsTheNextRow) {
  // The first item parks the cursor, "bc" then opens row 2, and " 3 " follows it directly from
  // column 3.
  screen.PrintLine({Text(std::string(80, 'a')), Text("bc"), Number(3)});
  EXPECT_EQ(screen.Row(1), std::string(80, 'a'));
  EXPECT_EQ(screen.Row(2), RowOf("bc 3 "));
  ExpectCursor(3, 1);
}

TEST_F(TextScreenTest, CarriageReturnTakesANewLine) {
  // The "\r" moves down a row and does not return to overwrite "ab". The text TabText gives for a
  // target left of the cursor relies on this.
  screen.PrintString("ab\rcd", true);
  EXPECT_EQ(screen.Row(1), RowOf("ab"));
  EXPECT_EQ(screen.Row(2), RowOf("cd"));
  ExpectCursor(3, 1);
}

TEST_F(TextScreenTest, PromptIsPlacedWithoutTheFitTest) {
  MoveToColumn(75);
  // With "? " added the prompt is 11 characters long. Six fit in columns 75 to 80 and five wrap to
  // row 2; an ordinary item of that length would have moved down whole.
  screen.PrintPrompt("ABCDEFGH ");
  EXPECT_EQ(screen.Row(1), Blanks(74) + "ABCDEF");
  EXPECT_EQ(screen.Row(2), RowOf("GH ? "));
  ExpectCursor(2, 6);
}

TEST_F(TextScreenTest, PromptThatEndsOnColumn80Parks) {
  // 77 letters, the blank and "? " make exactly 80 characters.
  screen.PrintPrompt(std::string(77, 'p') + " ");
  ExpectCursor(1, 80, true);
  EXPECT_EQ(screen.Row(1), std::string(77, 'p') + " ? ");
}

TEST_F(TextScreenTest, ContinuedLineIsFollowedOnTheSameRow) {
  screen.PrintLine({Text("WINS"), Number(3)}, /*continued=*/true);
  screen.PrintLine({Text("DRAWS"), Number(1)});
  EXPECT_EQ(screen.Row(1), RowOf("WINS 3 DRAWS 1 "));
  ExpectCursor(2, 1);
}

TEST_F(TextScreenTest, BlankLinesOnlyMoveDown) {
  screen.PrintLine({Text("A")});
  screen.PrintBlankLines(3);
  screen.PrintLine({Text("B")});
  EXPECT_EQ(screen.Row(5), RowOf("B"));
  for (int row = 2; row <= 4; ++row) EXPECT_EQ(screen.Row(row), Blanks(80));
}

TEST_F(TextScreenTest, ClearScreenEmptiesEverythingAndHomesTheCursor) {
  // Row 30 lies outside the scrolling rows and the next print parks the cursor, so the clear has
  // to reset both of these as well.
  screen.PutAt(30, 1, "Press");
  screen.PrintString(std::string(80, 'a'), false);
  screen.ClearScreen();
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(screen.Row(row), Blanks(80));
  ExpectCursor(1, 1);
}

TEST_F(TextScreenTest, PutAtWritesWithoutMovingTheCursorAndStopsAtColumn80) {
  // Columns 78 to 80 take "abc"; the rest is dropped and does not wrap to row 4.
  screen.PutAt(3, 78, "abcdef");
  EXPECT_EQ(screen.Row(3), Blanks(77) + "abc");
  ExpectCursor(1, 1);
  screen.PutAt(0, 1, "x");  // off the screen: ignored
  screen.PutAt(31, 1, "x");
  screen.PutAt(1, 0, "x");
  EXPECT_EQ(screen.Row(1), Blanks(80));
}

TEST(NumberTextTest, Int64ToTextAndTrimLeadingBlanks) {
  // Int64ToText gives the sign position and the digits but not the trailing blank that a Number
  // item prints.
  EXPECT_EQ(Int64ToText(0), " 0");
  EXPECT_EQ(Int64ToText(42), " 42");
  EXPECT_EQ(Int64ToText(-42), "-42");
  EXPECT_EQ(TrimLeadingBlanks("   7 "), "7 ");
  EXPECT_EQ(TrimLeadingBlanks("   "), "");
  EXPECT_EQ(TrimLeadingBlanks("x"), "x");
}

}  // namespace
}  // namespace noughts
