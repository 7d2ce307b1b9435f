#include "platform/text_screen.h"

#include <gtest/gtest.h>

namespace noughts {
namespace {

TEST(TextScreenTest, EightyCharacterLineFillsItsRowAndNextLineStartsBelow) {
  TextScreen screen;
  screen.PrintLine({Text(std::string(80, '#'))});
  EXPECT_EQ(screen.Row(1), std::string(80, '#'));
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

}  // namespace
}  // namespace noughts
