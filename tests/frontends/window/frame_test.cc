/*
 * Renders a text screen into a pixel buffer with RenderFrame and compares the result with the
 * glyphs of kConsoleFont. Tests fill screen_, call Render, then inspect frame_, mostly cell by
 * cell through CellShows. Rows and columns are 1-based there and in the cursor fields, but 0-based
 * when indexing screen_.rows. The last test checks the font table by itself.
 */
#include "frontends/window/frame.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace noughts {
namespace {

class FrameTest : public ::testing::Test {
 protected:
  FrameTest() {
    // Rows start as full-width blanks, so tests can overwrite single characters by index.
    for (auto& row : screen_.rows) row.assign(kScreenColumns, ' ');
  }

  void Render(bool blinkOn = true) { RenderFrame(screen_, blinkOn, frame_); }
  bool Lit(int x, int y) const { return frame_[y * kFrameWidth + x] == kFrameWhite; }

  // Whether the cell at a 1-based row and column shows `glyph` exactly.
  bool CellShows(int row, int column, Glyph glyph) const {
    for (int y = 0; y < kGlyphHeight; ++y) {
      for (int x = 0; x < kGlyphWidth; ++x) {
        // The highest bit is the leftmost pixel: x = 0 tests 0x80 and x = 7 tests 0x01.
        bool expected = glyph[y] & (0x80 >> x);
        if (Lit((column - 1) * kGlyphWidth + x, (row - 1) * kGlyphHeight + y) != expected) {
          return false;
        }
      }
    }
    return true;
  }

  // Takes the glyph by value, so the font table is left alone. Both ends of the bar's pixel rows
  // are included.
  static Glyph WithCursorBar(Glyph glyph) {
    for (int y = kCursorFirstPixelRow; y <= kCursorLastPixelRow; ++y) glyph[y] = 0xFF;
    return glyph;
  }

  ScreenSnapshot screen_;
  std::vector<uint32_t> frame_ = std::vector<uint32_t>(kFrameWidth * kFrameHeight, 0);
};

TEST_F(FrameTest, EveryPixelIsWhiteOrBlack) {
  screen_.rows[4] = std::string(80, '#');
  Render();
  for (uint32_t pixel : frame_) ASSERT_TRUE(pixel == kFrameWhite || pixel == kFrameBlack);
}

TEST_F(FrameTest, CharactersLandInTheirCellsAndNowhereElse) {
  struct Placed {
    int row, column;
    char c;
  };
  // The four corners and one cell in the middle, where a slip in row or column arithmetic would
  // show.
  const Placed placed[] = {{1, 1, 'A'}, {1, 80, 'Z'}, {30, 1, '#'}, {30, 80, 'X'}, {15, 40, 'o'}};
  for (const Placed& p : placed) screen_.rows[p.row - 1][p.column - 1] = p.c;
  Render();
  for (const Placed& p : placed) {
    EXPECT_TRUE(CellShows(p.row, p.column, kConsoleFont[static_cast<unsigned char>(p.c)]))
        << "row " << p.row << " column " << p.column;
  }
  // The checks above see only the five cells. Comparing the total of white pixels with the bits
  // set in the five glyphs also catches pixels drawn anywhere else.
  int lit = 0;
  for (uint32_t pixel : frame_) lit += pixel == kFrameWhite;
  int expectedLit = 0;
  for (const Placed& p : placed) {
    for (uint8_t bits : kConsoleFont[static_cast<unsigned char>(p.c)]) {
      expectedLit += __builtin_popcount(bits);
    }
  }
  EXPECT_EQ(lit, expectedLit);
}

TEST_F(FrameTest, CursorBarShowsOnlyWhileVisibleAndInItsOnPhase) {
  struct Case {
    bool visible, blinkOn, barShown;
  };
  // The last case has the blink phase on but the cursor hidden, so the phase alone must not draw
  // the bar.
  const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    screen_.rows[2][9] = 'Y';
    screen_.cursorRow = 3;
    screen_.cursorColumn = 10;
    screen_.cursorVisible = c.visible;
    Render(c.blinkOn);
    Glyph y = kConsoleFont['Y'];
    EXPECT_TRUE(CellShows(3, 10, c.barShown ? WithCursorBar(y) : y))
        << "visible " << c.visible << " blink " << c.blinkOn;
    // The neighbouring cell must stay blank, which shows that the bar does not run on to the
    // right.
    EXPECT_TRUE(CellShows(3, 11, kConsoleFont[' ']));
  }
}

// The bottom right cell is the last in the frame, so a bar placed one column too far would miss
// it.
TEST_F(FrameTest, CursorParkedOnColumnEightyStaysOnScreen) {
  screen_.cursorRow = 30;
  screen_.cursorColumn = 80;
  screen_.cursorVisible = true;
  Render();
  EXPECT_TRUE(CellShows(30, 80, WithCursorBar(kConsoleFont[' '])));
}

// Reading a screenshot back into text relies on these.
TEST(ConsoleFontTest, PrintableCharactersHaveDistinctGlyphsAndControlBytesAreBlank) {
  std::set<Glyph> seen;
  // Starts at 33 because 32 is the blank that the others are compared with.
  for (int c = 33; c <= 126; ++c) {
    EXPECT_NE(kConsoleFont[c], kConsoleFont[' ']) << "character " << c;
    // insert reports false in second when an equal glyph is already in the set, so the message
    // names the later character of a matching pair.
    EXPECT_TRUE(seen.insert(kConsoleFont[c]).second) << "character " << c;
  }
  for (int c : {0, 9, 13, 27, 31, 127, 150}) EXPECT_EQ(kConsoleFont[c], kConsoleFont[' ']) << c;
  EXPECT_NE(kConsoleFont[0xE9], kConsoleFont['e']);  // é is its own glyph
}

}  // namespace
}  // namespace noughts
