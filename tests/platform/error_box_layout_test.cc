/*
 * Checks how an error message is broken into rows and how those rows become a box centred on the
 * text screen. Wrapping is tested with a table of exact rows and with generated text that is
 * joined up again. Each box test hands its layout to one shared check of position and size, then
 * looks at what is special in its own case. The rows of a box are padded with blanks to one width,
 * so they are trimmed before they are compared.
 */
#include "platform/error_box_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_screen.h"

namespace noughts {
namespace {

using Rows = std::vector<std::string>;

// Gives back a wrapped text only when its words stood one blank apart and no word was split over
// two rows.
std::string Joined(const Rows& rows) {
  std::string text;
  for (const auto& row : rows) text += (text.empty() ? "" : " ") + row;
  return text;
}

// For a row of blanks only, the search gives npos, and npos + 1 wraps to 0, so the whole row is
// erased.
std::string TrimmedRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

struct WrapCase {
  const char* text;
  int width;
  Rows rows;
};

void PrintTo(const WrapCase& c, std::ostream* out) {
  *out << '"' << c.text << "\" in " << c.width << " columns";
}

class WrapWordsTest : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapWordsTest, BreaksIntoRows) {
  EXPECT_EQ(WrapWords(GetParam().text, GetParam().width), GetParam().rows);
}

// "File not found" has 14 characters: it fits in 14 columns, while 13 push "found" to a second
// row. A word longer than the width is cut, but it first gets a row of its own, so "ab" is not
// filled up with the start of the next word. Width 0 still has to give one character a row.
INSTANTIATE_TEST_SUITE_P(
    Table, WrapWordsTest,
    testing::Values(WrapCase{"", 10, {}}, WrapCase{"File not found", 20, {"File not found"}},
                    WrapCase{"File not found", 14, {"File not found"}},
                    WrapCase{"File not found", 13, {"File not", "found"}},
                    WrapCase{"File not found", 4, {"File", "not", "foun", "d"}},
                    WrapCase{"abcdefghij", 5, {"abcde", "fghij"}},
                    WrapCase{"ab abcdefghijk", 5, {"ab", "abcde", "fghij", "k"}},
                    WrapCase{"  two   blanks  ", 20, {"two blanks"}},
                    WrapCase{"one\ntwo", 20, {"one", "two"}},
                    WrapCase{"one\r\ntwo\n", 20, {"one", "two"}}, WrapCase{"x", 0, {"x"}}));

TEST(WrapWordsTest, KeepsEveryWordInOrderAndNoRowTooLong) {
  std::string text;
  // The numbers have one to three digits, so a word has five to seven characters. None has to be
  // split at 23 columns, which the comparison with the joined rows needs.
  for (int i = 0; i < 60; ++i) text += "word" + std::to_string(i * 37 % 1000) + " ";
  text.pop_back();
  Rows rows = WrapWords(text, 23);
  for (const auto& row : rows) EXPECT_LE(row.size(), 23u) << row;
  EXPECT_EQ(Joined(rows), text);
}

// Rows and columns count from 1 and the box's edges are inclusive, hence the - 1 in each far edge.
// The two margins may differ by one, because an odd number of spare rows or columns cannot be
// halved.
void ExpectInsideScreenAndCentred(const ErrorBoxLayout& box) {
  EXPECT_GE(box.top, 1);
  EXPECT_GE(box.left, 1);
  EXPECT_LE(box.top + box.height - 1, kScreenRows);
  EXPECT_LE(box.left + box.width - 1, kScreenColumns);
  int marginLeft = box.left - 1;
  int marginRight = kScreenColumns - (box.left + box.width - 1);
  EXPECT_LE(std::abs(marginLeft - marginRight), 1);
  int marginTop = box.top - 1;
  int marginBottom = kScreenRows - (box.top + box.height - 1);
  EXPECT_LE(std::abs(marginTop - marginBottom), 1);
  EXPECT_EQ(box.height, static_cast<int>(box.lines.size()) + 2);
  for (const auto& line : box.lines) EXPECT_EQ(static_cast<int>(line.size()), box.width - 4);
}

TEST(ErrorBoxLayoutTest, ShortMessageStandsCentredWithFooterBelowIt) {
  ErrorBoxLayout box = LayOutErrorBox("Unhandled Error #53", "File not found", "Continue? Y/N");
  ExpectInsideScreenAndCentred(box);
  EXPECT_EQ(box.title, "Unhandled Error #53");
  ASSERT_EQ(box.lines.size(), 5u);
  EXPECT_EQ(TrimmedRight(box.lines[0]), "");
  EXPECT_EQ(TrimmedRight(box.lines[1]), "File not found");
  EXPECT_EQ(TrimmedRight(box.lines[2]), "");
  EXPECT_EQ(TrimmedRight(box.lines[3]), "Continue? Y/N");
  EXPECT_EQ(TrimmedRight(box.lines[4]), "");
}

TEST(ErrorBoxLayoutTest, LongMessageWrapsWithinTheWidestBox) {
  std::string message;
  for (int i = 0; i < 40; ++i) message += "Path/File access error ";
  message.pop_back();
  ErrorBoxLayout box = LayOutErrorBox("Unhandled Error #75", message, "Continue? Y/N");
  ExpectInsideScreenAndCentred(box);
  // The longest word, "Path/File", has nine characters, so a full row ends at most nine columns
  // short of the limit.
  EXPECT_GT(box.width, kErrorBoxMaxWidth - 10);
  EXPECT_LE(box.width, kErrorBoxMaxWidth);
  // Leaves out the blank row on top and the last three rows: a blank, the footer and another
  // blank.
  Rows messageRows(box.lines.begin() + 1, box.lines.end() - 3);
  for (auto& row : messageRows) row = TrimmedRight(row);
  EXPECT_EQ(Joined(messageRows), message);
}

TEST(ErrorBoxLayoutTest, MessageTooLongForTheScreenIsCutAndMarked) {
  std::string message;
  for (int i = 0; i < 100; ++i) message += "line " + std::to_string(i) + "\n";
  ErrorBoxLayout box = LayOutErrorBox("Unhandled Error #62", message, "Continue? Y/N");
  ExpectInsideScreenAndCentred(box);
  EXPECT_EQ(box.height, kScreenRows);
  EXPECT_EQ(TrimmedRight(box.lines[1]), "line 0");
  // The same three closing rows follow the message here, so its last row is the fourth from the
  // end.
  std::string lastMessageRow = TrimmedRight(box.lines[box.lines.size() - 4]);
  EXPECT_EQ(lastMessageRow.substr(lastMessageRow.size() - 3), "...");
  EXPECT_EQ(TrimmedRight(box.lines[box.lines.size() - 2]), "Continue? Y/N");
}

TEST(ErrorBoxLayoutTest, OverlongTitleIsCutToFitTheBorder) {
  // Message and footer have one character each, so only the title presses on the width.
  ErrorBoxLayout box = LayOutErrorBox(std::string(200, 'T'), "x", "y");
  ExpectInsideScreenAndCentred(box);
  EXPECT_LE(static_cast<int>(box.title.size()) + 4, box.width);
}

TEST(ErrorBoxLayoutTest, EmptyMessageStillShowsFooter) {
  ErrorBoxLayout box = LayOutErrorBox("Critical Error #7", "", "Press any key");
  ExpectInsideScreenAndCentred(box);
  EXPECT_EQ(box.width, kErrorBoxMinWidth);
  // An empty message gets no row, so the footer moves up from index 3 to index 2.
  EXPECT_EQ(TrimmedRight(box.lines[2]), "Press any key");
}

}  // namespace
}  // namespace noughts
