/*
 * Drives a Platform through a ScriptedFrontend that supplies the keys, and checks typed answers,
 * the key buffer, ending, restarting and closing. Keys reach a question by two ways: pushed
 * straight into the key buffer, as if typed while the game was busy, or scripted in the frontend
 * for when the question waits. The tests then compare the field read, the screen row and the keys
 * left over.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/scripted_frontend.h"

namespace noughts {
namespace {

std::string RowOf(const std::string& text) {
  // The text must fit in kScreenColumns: the subtraction is unsigned and would wrap round to a
  // huge count.
  return text + std::string(kScreenColumns - text.size(), ' ');
}

class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest() : platform(frontend, ::testing::TempDir()) {}

  // What the window thread does while the game is busy elsewhere.
  void TypeWhileBusy(std::string_view keys) {
    for (char c : keys) platform.keys().Push(static_cast<unsigned char>(c));
  }
  std::string AskText(std::string_view prompt) {
    platform.screen().PrintPrompt(prompt);
    // The field starts with a value no script types, so a read that leaves it alone shows up in
    // the result.
    std::string field = "old";
    platform.ReadTypedLine(field);
    return field;
  }
  template <typename Integer>
  Integer AskNumber(std::string_view prompt) {
    platform.screen().PrintPrompt(prompt);
    Integer field = 99;
    platform.ReadTypedLine(field);
    return field;
  }

  // Declared before platform, which is built from it and must be destroyed first.
  ScriptedFrontend frontend;
  Platform platform;
};

TEST_F(PlatformTest, AnswerIsEchoedAfterThePromptAndEndsWithANewLine) {
  frontend.Type("Y");
  EXPECT_EQ(AskText("SAVE "), "Y");
  EXPECT_EQ(platform.screen().Row(1), RowOf("SAVE ? Y"));
  EXPECT_EQ(platform.screen().CursorRow(), 2);
  EXPECT_EQ(platform.screen().CursorColumn(), 1);
  EXPECT_FALSE(platform.screen().Snapshot().cursorVisible);
}

TEST_F(PlatformTest, EmptyLineClearsEveryKindOfField) {
  frontend.Type("");
  frontend.Type("");
  frontend.Type("");
  EXPECT_EQ(AskText("A "), "");
  EXPECT_EQ(AskNumber<int16_t>("B "), 0);
  EXPECT_EQ(AskNumber<int64_t>("C "), 0);
}

TEST_F(PlatformTest, EachKindTakesItsOwnRules) {
  frontend.Type("-32768");
  frontend.Type("9999999999");
  frontend.Type("\"1,2\"");
  // FFFF has all 16 bits set, which is -1 in an int16_t.
  frontend.Type("&HFFFF");
  EXPECT_EQ(AskNumber<int16_t>("A "), -32768);
  EXPECT_EQ(AskNumber<int64_t>("B "), 9999999999);
  EXPECT_EQ(AskText("C "), "1,2");
  EXPECT_EQ(AskNumber<int16_t>("D "), -1);
}

TEST_F(PlatformTest, KeysTypedWhileBusyStartTheNextAnswer) {
  TypeWhileBusy("4");
  frontend.Type("2");
  EXPECT_EQ(AskNumber<int64_t>("GAMES "), 42);
  EXPECT_EQ(platform.screen().Row(1), RowOf("GAMES ? 42"));
}

TEST_F(PlatformTest, KeysTypedAheadServeSeveralQuestionsInOrder) {
  TypeWhileBusy("A\rB\r");
  EXPECT_EQ(AskText("1 "), "A");
  EXPECT_EQ(AskText("2 "), "B");
  EXPECT_EQ(platform.screen().Row(2), RowOf("2 ? B"));
}

TEST_F(PlatformTest, OnlyFifteenKeysWaitWhileBusy) {
  // Of these 20 letters a to o fill the buffer and p to t are lost; the scripted Z then follows
  // the o.
  TypeWhileBusy("abcdefghijklmnopqrst");
  frontend.Type("Z");
  EXPECT_EQ(AskText("N "), "abcdefghijklmnoZ");
}

TEST_F(PlatformTest, KeysRefusedByTheKindAreDroppedNotKept) {
  TypeWhileBusy("y");  // a letter in a number answer cannot be typed
  frontend.Type("5");
  frontend.Type("y");
  EXPECT_EQ(AskNumber<int16_t>("N "), 5);
  // A refused y that had been kept would make this answer "yy".
  EXPECT_EQ(AskText("T "), "y");
}

// The closing message waits for a key pressed after it, not for one typed
// while the statistics were shown.
TEST_F(PlatformTest, EndProgramDropsKeysTypedBeforeAndWaitsForANewOne) {
  TypeWhileBusy("q\r");
  frontend.Press("z");
  platform.EndProgram();
  EXPECT_EQ(frontend.KeysLeft(), 0u);
  EXPECT_EQ(platform.keys().Size(), 0u);
  EXPECT_EQ(platform.screen().Row(kScreenRows), RowOf("Press any key to continue"));
  EXPECT_FALSE(platform.CloseRequested());
}

TEST_F(PlatformTest, RestartEmptiesTheKeyBufferAndTheScreen) {
  platform.screen().PrintLine({Text("STATISTICS")});
  TypeWhileBusy("abc");
  platform.RestartProgram();
  EXPECT_EQ(platform.keys().Size(), 0u);
  EXPECT_EQ(platform.screen().Row(1), RowOf(""));
  EXPECT_EQ(platform.screen().CursorRow(), 1);

  frontend.Type("Y");  // the next answer holds only what is typed after it
  EXPECT_EQ(AskText("AGAIN "), "Y");
}

TEST_F(PlatformTest, WindowCloseWhileAQuestionWaitsStopsTheProgram) {
  frontend.Press("12");  // the script runs out before Enter: the window closes
  int16_t field = 7;
  EXPECT_THROW(platform.ReadTypedLine(field), ProgramStop);
  EXPECT_TRUE(platform.CloseRequested());
}

TEST_F(PlatformTest, EndWithoutTheGameWaitsForAUnitUnderWayAndStartsNoOther) {
  std::atomic<bool> finished = false;
  std::optional<Platform::CloseDeferral> save;
  // The deferral stands for a save under way; holding it in an optional lets the test end it at a
  // chosen moment.
  save.emplace(platform);
  std::thread ending([&] {
    EXPECT_TRUE(platform.FinishDeferredWork());
    finished = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(finished) << "the end did not wait for the save";
  save.reset();
  ending.join();
  // Once the end has begun, a new unit of work is refused with an exception instead of being
  // waited for.
  EXPECT_THROW(Platform::CloseDeferral next(platform), ProgramStop);
  EXPECT_FALSE(platform.FinishDeferredWork()) << "nothing was under way";
}

}  // namespace
}  // namespace noughts
