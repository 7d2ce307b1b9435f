/*
 * Passes keys, error boxes and wake-ups between two threads: the test body acts as the UI and
 * game_ runs the blocking calls of the game. A test usually starts the game's call, polls
 * CurrentStatus until the game is seen waiting, types keys or closes, and then joins. A box can be
 * answered only after ScreenShown has been called with a status that holds it, which is why
 * UiShowsBox comes before the answering key. Results written by the game thread are read after the
 * join, which makes plain variables sufficient for them.
 */
#include "platform/ui_thread_frontend.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/repeated_text.h"

namespace noughts {
namespace {

using Status = UiThreadFrontend::Status;
using testing::RepeatedText;

// Keys as the UI reads them in one go (a paste, a burst of typing).
void TypeBurst(UiThreadFrontend& frontend, Platform& platform, std::string_view text) {
  std::vector<Key> keys;
  // The cast to unsigned char keeps bytes above 127 from turning negative where char is signed.
  for (char c : text) keys.push_back(c == '\r' ? kKeyEnter : static_cast<unsigned char>(c));
  frontend.KeysTyped(keys, platform);
}

class UiThreadFrontendTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves the test body before its join, and destroying a std::thread that is
  // still joinable ends the process. The members are still alive in this body, so the thread can
  // go on using them until it ends.
  ~UiThreadFrontendTest() override {
    if (game_.joinable()) game_.join();
  }

  // Runs `work` on a thread standing for the game thread.
  void OnGameThread(std::function<void()> work) { game_ = std::thread(std::move(work)); }
  // After this game_ is no longer joinable, so the destructor does not join a second time.
  void JoinGameThread() { game_.join(); }
  // Runs `work` on the game thread and `typing` here, on the UI's side, then
  // joins the game thread once its work is done; false when it still waits
  // after a long time (a key was lost), and it is then stopped by a close.
  bool GameThreadFinishes(const std::function<void()>& work, const std::function<void()>& typing) {
    // It is atomic because the game thread sets it while this thread polls it. The lambda holds
    // references to locals and parameters, so the thread has to be joined before this function
    // returns.
    std::atomic<bool> finished = false;
    OnGameThread([&] {
      // An exception that left the thread's function would end the whole process. A stop is
      // swallowed here and leaves `finished` false, which reports the failure.
      try {
        work();
        finished = true;
      } catch (const ProgramStop&) {
      }
    });
    // An ASSERT that fails inside `typing` returns from that lambda alone, so the wait, the close
    // and the join below still take place.
    typing();
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!finished && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The close makes a waiting read throw ProgramStop, without which the join would hang.
    // `finished` is read again after the join, so work that ended at the last moment still counts.
    if (!finished) frontend_.Close(platform_);
    JoinGameThread();
    return finished;
  }

  // What the UI thread does: look until the status shows `condition`.
  bool UiSees(const std::function<bool(const Status&)>& condition) {
    // The limit matters only on failure; a passing test goes on within about a millisecond of the
    // change.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition(frontend_.CurrentStatus())) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // The flag is set for a wait on a box as well as for a wait on a key.
  bool UiSeesGameWaiting() {
    return UiSees([](const Status& status) { return status.gameWaiting; });
  }
  // The UI finds a box asked for and puts it on screen.
  bool UiShowsBox() {
    if (!UiSees([](const Status& status) { return status.box.has_value(); })) return false;
    // Reports the status with the box as drawn. Until this call, typed keys do not count as
    // answers.
    frontend_.ScreenShown(frontend_.CurrentStatus(), platform_);
    return true;
  }
  bool WakeFdReadable() {
    // The zero timeout makes poll return at once: 1 when a wake is pending, 0 when there is none.
    pollfd fd{frontend_.wakeFd(), POLLIN, 0};
    return poll(&fd, 1, 0) == 1;
  }

  // The order of these members matters: platform_ is built with a reference to frontend_, so
  // frontend_ must be constructed first and destroyed last.
  UiThreadFrontend frontend_;
  Platform platform_{frontend_, std::filesystem::temp_directory_path()};
  std::thread game_;
};

TEST_F(UiThreadFrontendTest, KeyTypedWhileTheGameWaitsIsItsNextKey) {
  Key key = kKeyNoCharacter;
  OnGameThread([&] { key = platform_.NextKey(); });
  ASSERT_TRUE(UiSeesGameWaiting());
  EXPECT_TRUE(WakeFdReadable()) << "the UI is not told to show the still screen";
  // The descriptor stays readable until it is drained, so a UI loop that skipped this would be
  // woken again and again.
  frontend_.DrainWakes();
  EXPECT_FALSE(WakeFdReadable());
  frontend_.KeyTyped('e', platform_);
  // Checked before the join on purpose: the flag must drop within KeyTyped itself, not when the
  // game thread gets round to running.
  EXPECT_FALSE(frontend_.CurrentStatus().gameWaiting);
  JoinGameThread();
  EXPECT_EQ(key, 'e');
}

TEST_F(UiThreadFrontendTest, CloseEndsTheGamesWaitForAKey) {
  bool stopped = false;
  OnGameThread([&] {
    try {
      platform_.NextKey();
    } catch (const ProgramStop&) {
      stopped = true;
    }
  });
  ASSERT_TRUE(UiSeesGameWaiting());
  frontend_.Close(platform_);
  JoinGameThread();
  EXPECT_TRUE(stopped);
}

TEST_F(UiThreadFrontendTest, CloseEndsTheGamesSleep) {
  // Nothing waits for the sleep to begin, so the close may come before it or during it. Both
  // orders must end the 3600 seconds early.
  OnGameThread([&] { frontend_.Sleep(3600, platform_); });
  frontend_.Close(platform_);
  JoinGameThread();  // hangs for an hour when the close is missed
  EXPECT_TRUE(platform_.CloseRequested());
}

struct AnswerCase {
  const char* name;
  Key key;
  ErrorChoice choice;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* out) {
  *out << c.name;
}

class UiThreadFrontendBoxTest : public UiThreadFrontendTest,
                                public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(UiThreadFrontendBoxTest, KeyAnswersTheBoxAndNeverReachesTheKeyBuffer) {
  ErrorChoice choice{};
  OnGameThread(
      [&] { choice = frontend_.AskUnhandledError("Unhandled Error #53", "File not found"); });
  ASSERT_TRUE(UiShowsBox());
  Status status = frontend_.CurrentStatus();
  EXPECT_EQ(status.box->kind, ErrorBoxRequest::Kind::kQuestion);
  EXPECT_EQ(status.box->title, "Unhandled Error #53");
  EXPECT_EQ(status.box->message, "File not found");
  EXPECT_TRUE(status.gameWaiting);
  frontend_.KeyTyped('x', platform_);  // not an answer: nothing happens
  frontend_.KeyTyped(kKeyNoCharacter, platform_);
  EXPECT_TRUE(frontend_.CurrentStatus().box.has_value());
  frontend_.KeyTyped(GetParam().key, platform_);
  // The box must vanish from the status within the answering call, before the game thread is
  // joined.
  EXPECT_FALSE(frontend_.CurrentStatus().box.has_value()) << "the box stays after its answer";
  JoinGameThread();
  EXPECT_EQ(choice, GetParam().choice);
  // Neither the two ignored keys nor the answer itself may be left for the game's next question.
  EXPECT_EQ(platform_.keys().Size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Answers, UiThreadFrontendBoxTest,
                         ::testing::Values(AnswerCase{"UpperY", 'Y', ErrorChoice::kYes},
                                           AnswerCase{"LowerY", 'y', ErrorChoice::kYes},
                                           AnswerCase{"Enter", kKeyEnter, ErrorChoice::kYes},
                                           AnswerCase{"UpperN", 'N', ErrorChoice::kNo},
                                           AnswerCase{"LowerN", 'n', ErrorChoice::kNo},
                                           AnswerCase{"Escape", kKeyEscape, ErrorChoice::kNo}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) {
                           // GoogleTest needs unique suffixes of letters and digits, so the names
                           // spell out upper and lower case.
                           return std::string(info.param.name);
                         });

TEST_F(UiThreadFrontendTest, KeysAfterTheAnswerGoToTheKeyBuffer) {
  OnGameThread(
      [&] { frontend_.AskUnhandledError("Unhandled Error #75", "Path/File access error"); });
  ASSERT_TRUE(UiShowsBox());
  frontend_.KeyTyped('y', platform_);
  // The box is already gone when '3' arrives, even if the game thread has not yet woken to take
  // its answer.
  frontend_.KeyTyped('3', platform_);
  JoinGameThread();
  EXPECT_EQ(platform_.keys().TryPop(), std::optional<Key>('3'));
  EXPECT_EQ(platform_.keys().Size(), 0u);
}

TEST_F(UiThreadFrontendTest, BoxIsAnsweredOnlyByKeysTypedOnceItIsOnScreen) {
  // It starts as the opposite of the expected answer, so kYes can only come from the 'y'. Had the
  // early 'n' counted, the result would be kNo.
  ErrorChoice choice = ErrorChoice::kNo;
  OnGameThread([&] { choice = frontend_.AskUnhandledError("Unhandled Error #53", "x"); });
  ASSERT_TRUE(UiSees([](const Status& status) { return status.box.has_value(); }));
  // Typed before the UI drew the box: a key for the game's questions.
  frontend_.KeyTyped('n', platform_);
  EXPECT_TRUE(frontend_.CurrentStatus().box.has_value()) << "answered before it was seen";
  frontend_.ScreenShown(frontend_.CurrentStatus(), platform_);
  frontend_.KeyTyped('y', platform_);
  JoinGameThread();
  EXPECT_EQ(choice, ErrorChoice::kYes);
  EXPECT_EQ(platform_.keys().TryPop(), std::optional<Key>('n'));
}

TEST_F(UiThreadFrontendTest, KeysTypedWhileTheScreenIsHiddenWaitUntilItIsShown) {
  frontend_.ScreenHidden();
  std::string answer;
  EXPECT_TRUE(GameThreadFinishes([&] { platform_.ReadTypedLine(answer); },
                                 [&] {
                                   ASSERT_TRUE(UiSeesGameWaiting());
                                   TypeBurst(frontend_, platform_, "ab\r");
                                   // Gives the game thread time to take a key wrongly. If one had
                                   // reached it, gameWaiting would have dropped by the check
                                   // below.
                                   std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                   EXPECT_TRUE(frontend_.CurrentStatus().gameWaiting)
                                       << "a key reached the game unseen";
                                   frontend_.ScreenShown(frontend_.CurrentStatus(), platform_);
                                 }));
  EXPECT_EQ(answer, "ab");
}

TEST_F(UiThreadFrontendTest, KeysTypedWhileHiddenNeverAnswerTheBoxShownAfter) {
  frontend_.ScreenHidden();
  ErrorChoice choice = ErrorChoice::kNo;
  OnGameThread([&] { choice = frontend_.AskUnhandledError("Unhandled Error #53", "x"); });
  ASSERT_TRUE(UiSees([](const Status& status) { return status.box.has_value(); }));
  // Both keys would be valid answers, 'n' for No and Enter for Yes. They are typed while the
  // screen is hidden, so they must end up in the key buffer, in order, once the box is shown.
  TypeBurst(frontend_, platform_, "n\r");
  ASSERT_TRUE(UiShowsBox());
  EXPECT_TRUE(frontend_.CurrentStatus().box.has_value()) << "answered by keys typed unseen";
  frontend_.KeyTyped('y', platform_);
  JoinGameThread();
  EXPECT_EQ(choice, ErrorChoice::kYes);
  EXPECT_EQ(platform_.keys().TryPop(), std::optional<Key>('n'));
  EXPECT_EQ(platform_.keys().TryPop(), std::optional<Key>(kKeyEnter));
}

TEST_F(UiThreadFrontendTest, CloseWhileTheBoxIsShownAnswersNo) {
  // Starts as kYes so that the kNo below must come from the close.
  ErrorChoice choice = ErrorChoice::kYes;
  OnGameThread([&] { choice = frontend_.AskUnhandledError("Unhandled Error #53", "x"); });
  ASSERT_TRUE(UiShowsBox());
  frontend_.Close(platform_);
  JoinGameThread();
  EXPECT_EQ(choice, ErrorChoice::kNo);
  EXPECT_FALSE(frontend_.CurrentStatus().box.has_value());
}

TEST_F(UiThreadFrontendTest, BoxAfterACloseIsAnsweredNoWithoutShowing) {
  frontend_.Close(platform_);
  // Called on the test's own thread: with nobody left to answer, a box that waited here would hang
  // the test.
  EXPECT_EQ(frontend_.AskUnhandledError("Unhandled Error #53", "x"), ErrorChoice::kNo);
}

TEST_F(UiThreadFrontendTest, CriticalErrorIsShownUntilAnyKey) {
  OnGameThread([&] { frontend_.ShowCriticalError("Critical Error #7", "Out of memory"); });
  ASSERT_TRUE(UiShowsBox());
  EXPECT_EQ(frontend_.CurrentStatus().box->kind, ErrorBoxRequest::Kind::kNotice);
  // A notice goes away even on kKeyNoCharacter, which a question box ignores.
  frontend_.KeyTyped(kKeyNoCharacter, platform_);
  JoinGameThread();
  EXPECT_FALSE(frontend_.CurrentStatus().box.has_value());
  EXPECT_EQ(platform_.keys().Size(), 0u);
}

TEST_F(UiThreadFrontendTest, ProgramEndIsSeenByTheUi) {
  EXPECT_FALSE(frontend_.CurrentStatus().programEnded);
  OnGameThread([&] { frontend_.ProgramEnded(); });
  EXPECT_TRUE(UiSees([](const Status& status) { return status.programEnded; }));
  EXPECT_TRUE(WakeFdReadable());
}

TEST_F(UiThreadFrontendTest, KeysBeyondTheBufferAreDropped) {
  // Nobody is reading, so the ring fills up. The oldest keys are kept and the later ones dropped,
  // which is why 'a' still comes out first.
  for (int i = 0; i < 20; ++i) frontend_.KeyTyped('a' + i, platform_);
  EXPECT_EQ(platform_.keys().Size(), KeyRing::kCapacity);
  EXPECT_EQ(platform_.keys().TryPop(), std::optional<Key>('a'));
}

TEST_F(UiThreadFrontendTest, BurstIntoAnOpenTextAnswerArrivesWhole) {
  // Far more keys than the ring holds. While a read is open the surplus must be held back and fed
  // in as room appears, with the Enter last.
  std::string pasted = RepeatedText("abcdefghijklmnopqrstuvwxyz0123456789", 200);
  std::string answer;
  EXPECT_TRUE(GameThreadFinishes([&] { platform_.ReadTypedLine(answer); },
                                 [&] {
                                   ASSERT_TRUE(UiSeesGameWaiting());
                                   TypeBurst(frontend_, platform_, pasted + "\r");
                                 }))
      << "the Enter was lost";
  EXPECT_EQ(answer, pasted);
}

TEST_F(UiThreadFrontendTest, KeysTypedOneByOneIntoAnOpenAnswerArriveWhole) {
  std::string typed = RepeatedText("0123456789", 100);
  std::string answer;
  EXPECT_TRUE(GameThreadFinishes([&] { platform_.ReadTypedLine(answer); },
                                 [&] {
                                   ASSERT_TRUE(UiSeesGameWaiting());
                                   // Here each key is a call of its own, racing with the game
                                   // thread that empties the ring, so the ring may fill at any
                                   // point in the text.
                                   for (char c : typed) frontend_.KeyTyped(c, platform_);
                                   frontend_.KeyTyped(kKeyEnter, platform_);
                                 }))
      << "the Enter was lost";
  EXPECT_EQ(answer, typed);
}

TEST_F(UiThreadFrontendTest, BurstOfSeveralAnswersLosesNone) {
  int64_t number = 0;
  std::string text;
  int16_t small = 0;
  std::string longText = RepeatedText("xyz", 40);
  EXPECT_TRUE(GameThreadFinishes(
      [&] {
        platform_.ReadTypedLine(number);
        platform_.ReadTypedLine(text);
        platform_.ReadTypedLine(small);
      },
      [&] {
        ASSERT_TRUE(UiSeesGameWaiting());
        // One burst answers three reads. Between two reads the game is briefly not waiting, and
        // the keys still on their way must survive that gap. The numbers are the limits of their
        // types.
        TypeBurst(frontend_, platform_, "9223372036854775807\r" + longText + "\r-32768\r");
      }))
      << "an Enter was lost";
  EXPECT_EQ(number, INT64_MAX);
  EXPECT_EQ(text, longText);
  EXPECT_EQ(small, INT16_MIN);
}

TEST_F(UiThreadFrontendTest, KeysTypedWhileNoAnswerIsReadStopAtTheBuffersSize) {
  // No read is open yet, so of these 20 keys the ring keeps the first 15, a to o, and p to t are
  // lost. The Enter is typed after the read has emptied the ring, so there is room for it.
  TypeBurst(frontend_, platform_, "abcdefghijklmnopqrst");
  std::string answer;
  EXPECT_TRUE(GameThreadFinishes([&] { platform_.ReadTypedLine(answer); },
                                 [&] {
                                   ASSERT_TRUE(UiSeesGameWaiting());
                                   frontend_.KeyTyped(kKeyEnter, platform_);
                                 }));
  EXPECT_EQ(answer, "abcdefghijklmno");
}

TEST_F(UiThreadFrontendTest, EndAndRestartDropHeldKeysWithTheBuffer) {
  std::string answer;
  EXPECT_TRUE(GameThreadFinishes([&] { platform_.ReadTypedLine(answer); },
                                 [&] {
                                   ASSERT_TRUE(UiSeesGameWaiting());
                                   // The read ends at the Enter and leaves 40 keys behind, more
                                   // than the ring can take, so some are still held outside it.
                                   TypeBurst(frontend_, platform_, "ok\r" + RepeatedText("k", 40));
                                 }));
  platform_.RestartProgram();
  EXPECT_EQ(platform_.keys().Size(), 0u);
  frontend_.KeyTyped('x', platform_);
  // A 'k' here would mean that held keys had refilled the ring after the restart emptied it.
  EXPECT_EQ(platform_.keys().TryPop(), std::optional<Key>('x')) << "a held key came back";
}

TEST_F(UiThreadFrontendTest, ClockIsATimeOfDay) {
  int64_t ms = frontend_.MillisecondsSinceMidnight();
  EXPECT_GE(ms, 0);
  // A day has 24 * 60 * 60 * 1000 = 86400000 milliseconds, and midnight itself counts as 0, so the
  // limit is excluded.
  EXPECT_LT(ms, 86400000);
}

}  // namespace
}  // namespace noughts
