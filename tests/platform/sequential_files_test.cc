/*
 * Checks SequentialFiles on files in a test folder: opening, reading fields, appending, recovering
 * from failed writes, and locking. The fixture turns a plan of field kinds into a list of
 * outcomes, so one table of cases can be read field by field, in a single call, and with the
 * buffer boundary moved through the bytes. The append tests compare the bytes of the whole file
 * afterwards, since a failed write must leave it ready for the next one. Failures are provoked
 * with file modes, size limits and a replaced append write.
 */
#include "platform/sequential_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/append_writes.h"
#include "support/file_faults.h"
#include "support/folder_fixture.h"

namespace noughts {
namespace {

// Two separate file numbers let a test hold the same file open for appending and for reading at
// once.
constexpr int kAppend = 1;
constexpr int kRead = 2;

class SequentialFilesTest : public testing::FolderFixture {
 protected:
  void MakeFifo(const std::string& name) { ASSERT_EQ(::mkfifo(PathOf(name).c_str(), 0644), 0); }
  void OpenToRead(const std::string& name, std::string_view bytes) {
    WriteFile(name, bytes);
    // A FileError counts as true when something failed, so ASSERT_FALSE means success. A failed
    // assertion here leaves this helper but not the test that called it.
    ASSERT_FALSE(files_.Open(name, FileMode::kInput, kRead));
  }

  // Reads fields by a plan, 't' a text field and 'n' a number field, and
  // gives each outcome: the text, the number, or "#" and the error number.
  std::vector<std::string> ReadPlan(std::string_view plan) {
    std::vector<std::string> got;
    for (char kind : plan) {
      std::string text;
      int64_t number = 0;
      FileError error =
          kind == 't' ? files_.ReadTextField(kRead, text) : files_.ReadNumberField(kRead, number);
      // An error does not end the plan. The next field is still read, which shows where the failed
      // read left the position.
      if (error) {
        got.push_back("#" + std::to_string(error.number));
      } else {
        got.push_back(kind == 't' ? text : std::to_string(number));
      }
    }
    return got;
  }

  // The same plan read with one ReadFields call: the fields read, then the
  // failing one's error, and nothing after it.
  std::vector<std::string> ReadPlanAtOnce(std::string_view plan) {
    // Both vectors get their full size first, because the targets refer to their elements and
    // growing a vector would move them. Element i of the plan uses slot i of one vector and leaves
    // that slot of the other unused.
    std::vector<std::string> texts(plan.size());
    std::vector<int64_t> numbers(plan.size());
    std::vector<SequentialFiles::FieldTarget> targets;
    for (size_t i = 0; i < plan.size(); ++i) {
      if (plan[i] == 't') {
        targets.emplace_back(texts[i]);
      } else {
        targets.emplace_back(numbers[i]);
      }
    }
    // If the call left the count unset, the loop below would not run and the outcomes would come
    // out short.
    int fieldsRead = -1;
    FileError error = files_.ReadFields(kRead, targets, fieldsRead);
    std::vector<std::string> got;
    for (int i = 0; i < fieldsRead; ++i) {
      got.push_back(plan[i] == 't' ? texts[i] : std::to_string(numbers[i]));
    }
    if (error) got.push_back("#" + std::to_string(error.number));
    return got;
  }

  // The folder belongs to the base class, so it exists before files_ is built on its path and
  // outlasts it.
  SequentialFiles files_{folder_.path()};
};

// The outcomes up to and with the first error.
std::vector<std::string> UpToFirstError(std::vector<std::string> outcomes) {
  // An outcome starting with # is taken for an error, so no case may expect a text field that
  // starts with that character.
  auto error = std::find_if(outcomes.begin(), outcomes.end(),
                            [](const std::string& outcome) { return outcome.starts_with('#'); });
  // The error itself is kept: "#6", "#6", "#6", "3" becomes just "#6".
  if (error != outcomes.end()) outcomes.erase(error + 1, outcomes.end());
  return outcomes;
}

TEST_F(SequentialFilesTest, OnlyARegularFileExists) {
  WriteFile("plain", "x");
  MakeFolder("folder");
  MakeFifo("pipe");
  std::filesystem::create_symlink("/dev/null", PathOf("device"));
  // Links are followed: this one leads to a regular file and counts as existing, while the one to
  // /dev/null does not.
  std::filesystem::create_symlink(PathOf("plain"), PathOf("link"));
  EXPECT_TRUE(files_.FileExists("plain"));
  EXPECT_TRUE(files_.FileExists("link"));
  EXPECT_FALSE(files_.FileExists("missing"));
  EXPECT_FALSE(files_.FileExists("folder"));
  EXPECT_FALSE(files_.FileExists("pipe"));
  EXPECT_FALSE(files_.FileExists("device"));
  EXPECT_FALSE(files_.FileExists(""));
}

TEST_F(SequentialFilesTest, ReadingAMissingFileIsFileNotFound) {
  FileError error = files_.Open("missing", FileMode::kInput, kRead);
  EXPECT_EQ(error.number, 53);
  EXPECT_EQ(error.message, "File not found");
  EXPECT_FALSE(std::filesystem::exists(PathOf("missing")));
}

TEST_F(SequentialFilesTest, AppendingCreatesAMissingFileAndWritesAtTheEnd) {
  ASSERT_FALSE(files_.Open("new", FileMode::kAppend, kAppend));
  EXPECT_FALSE(files_.WriteText(kAppend, "one", true));
  files_.Close(kAppend);
  ASSERT_FALSE(files_.Open("new", FileMode::kAppend, kAppend));
  // The last argument says whether the line ends here. With false the next write goes on in the
  // same line, and with true CR LF follows the text.
  EXPECT_FALSE(files_.WriteText(kAppend, "two,", false));
  EXPECT_FALSE(files_.WriteText(kAppend, "three", true));
  files_.Close(kAppend);
  EXPECT_EQ(ReadBack("new"), "one\r\ntwo,three\r\n");
}

// What is not a regular file cannot be opened, and trying never waits: a pipe
// without a reader would otherwise hold the game.
TEST_F(SequentialFilesTest, AnythingButARegularFileFailsToOpenAtOnce) {
  MakeFolder("folder");
  MakeFifo("pipe");
  std::filesystem::create_symlink("/dev/null", PathOf("device"));
  for (const char* name : {"folder", "pipe", "device"}) {
    for (FileMode mode : {FileMode::kAppend, FileMode::kInput}) {
      // A failed open must leave the number free. All six tries use the same one, and a number
      // still taken would give 52 instead of 75.
      FileError error = files_.Open(name, mode, kAppend);
      EXPECT_EQ(error.number, 75) << name;
      EXPECT_EQ(error.message, "Path/File access error");
      EXPECT_TRUE(files_.AtEndOfFile(kAppend));
    }
  }
}

TEST_F(SequentialFilesTest, AppendingInAMissingFolderIsPathAccessError) {
  // A missing folder gives 75 here, unlike the 53 for a missing file opened for reading: appending
  // would create the file but not the folder.
  EXPECT_EQ(files_.Open("nowhere/file", FileMode::kAppend, kAppend).number, 75);
}

TEST_F(SequentialFilesTest, BadNumbersAndWrongModesAreBadFileNameOrNumber) {
  WriteFile("file", "a,b\r\n");
  ASSERT_FALSE(files_.Open("file", FileMode::kInput, kRead));
  EXPECT_EQ(files_.Open("file", FileMode::kInput, kRead).number, 52);  // already open
  EXPECT_EQ(files_.Open("file", FileMode::kInput, 0).number, 52);
  EXPECT_EQ(files_.Open("file", FileMode::kInput, 256).number, 52);
  EXPECT_EQ(files_.Open("", FileMode::kAppend, kAppend).number, 52);
  FileError error = files_.WriteText(kRead, "x", true);  // open for reading only
  EXPECT_EQ(error.number, 52);
  EXPECT_EQ(error.message, "Bad file name or number");
  EXPECT_EQ(files_.WriteText(kAppend, "x", true).number, 52);  // not open
  // The targets start with other values to prove that a refused read still clears them, to empty
  // text or to zero.
  std::string text = "stale";
  EXPECT_EQ(files_.ReadTextField(kAppend, text).number, 52);
  EXPECT_EQ(text, "");
  int64_t number = 7;
  EXPECT_EQ(files_.ReadNumberField(kAppend, number).number, 52);
  EXPECT_EQ(number, 0);
  files_.Close(kAppend);  // not open: ignored
  EXPECT_EQ(ReadBack("file"), "a,b\r\n");
}

TEST_F(SequentialFilesTest, ClosedNumberCanBeOpenedAgain) {
  WriteFile("file", "a");
  ASSERT_FALSE(files_.Open("file", FileMode::kInput, kRead));
  files_.Close(kRead);
  EXPECT_TRUE(files_.AtEndOfFile(kRead));
  ASSERT_FALSE(files_.Open("file", FileMode::kInput, kRead));
  EXPECT_EQ(ReadPlan("t"), std::vector<std::string>{"a"});
  files_.CloseAll();
  // CloseAll frees the number for either mode: it was open for reading and now opens for
  // appending.
  EXPECT_FALSE(files_.Open("file", FileMode::kAppend, kRead));
}

// The file is shared: what is appended under one number is read under another.
TEST_F(SequentialFilesTest, AFileOpenForReadingSeesWhatIsAppended) {
  WriteFile("file", "");
  ASSERT_FALSE(files_.Open("file", FileMode::kInput, kRead));
  // The end is not remembered. The same question asked after the append must give another answer,
  // so the reader has to look at the file again.
  EXPECT_TRUE(files_.AtEndOfFile(kRead));
  ASSERT_FALSE(files_.Open("file", FileMode::kAppend, kAppend));
  ASSERT_FALSE(files_.WriteText(kAppend, "late", true));
  EXPECT_FALSE(files_.AtEndOfFile(kRead));
  EXPECT_EQ(ReadPlan("t"), std::vector<std::string>{"late"});
  EXPECT_TRUE(files_.AtEndOfFile(kRead));
}

struct FieldCase {
  const char* name;
  std::string bytes;
  std::string plan;
  std::vector<std::string> expected;
  // What AtEndOfFile must say once the whole plan has been read field by field.
  bool endAfter;
};

// GoogleTest finds this by its name and parameter types, and then shows the case's name in place
// of its raw members.
void PrintTo(const FieldCase& c, std::ostream* out) {
  *out << c.name;
}

class FieldReadingTest : public SequentialFilesTest,
                         public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldReadingTest, ReadsFieldsByTheRules) {
  const FieldCase& c = GetParam();
  OpenToRead("file", c.bytes);
  EXPECT_EQ(ReadPlan(c.plan), c.expected);
  EXPECT_EQ(files_.AtEndOfFile(kRead), c.endAfter);
}

TEST_P(FieldReadingTest, OneCallReadsTheSameFieldsUpToTheFirstError) {
  const FieldCase& c = GetParam();
  OpenToRead("file", c.bytes);
  // One call stops at its first error while the plan goes on, so the expected list is shortened
  // before comparing.
  EXPECT_EQ(ReadPlanAtOnce(c.plan), UpToFirstError(c.expected));
}

// The bytes are read a buffer at a time: a field may begin, end or be split
// anywhere across two reads and still read the same.
TEST_P(FieldReadingTest, ReadsTheSameWhereverABufferEnds) {
  const FieldCase& c = GetParam();
  for (size_t before = 0; before <= c.bytes.size(); ++before) {
    SCOPED_TRACE("buffer ends after byte " + std::to_string(before));
    // Padding and its CR LF take up the buffer except for the last `before` bytes, which the
    // case's own beginning fills. With "a,b" and before = 1 the a is the last byte of the first
    // buffer and the comma begins the second. The sizes are unsigned, so a case must stay at least
    // two bytes shorter than the buffer.
    std::string padding(SequentialFiles::kReadBufferSize - before - 2, 'p');
    for (bool atOnce : {false, true}) {
      // The number is still open from the round before and would be refused with 52. In the first
      // round nothing is open and Close ignores it.
      files_.Close(kRead);
      OpenToRead("file", padding + "\r\n" + c.bytes);
      // Reading the padding line brings the position to the first byte of the case.
      ASSERT_EQ(ReadPlan("t"), std::vector<std::string>{padding});
      if (atOnce) {
        EXPECT_EQ(ReadPlanAtOnce(c.plan), UpToFirstError(c.expected));
      } else {
        EXPECT_EQ(ReadPlan(c.plan), c.expected);
        EXPECT_EQ(files_.AtEndOfFile(kRead), c.endAfter);
      }
    }
  }
}

// In the outcomes #62 is a read past the end and #6 an overflow. Either byte of CR LF or LF CR can
// also end a line alone, but as a pair they end just one: "a\r\n\r\n" is a, an empty field, then
// the end. After a number's digits the rest is skipped up to the separator, so 1.5 gives 1 and "7
// junk" gives 7. A tab is no digit, so " \t5" gives 0. Byte 26 ends the data wherever it stands,
// so the cd after it is not read.
INSTANTIATE_TEST_SUITE_P(
    Rules, FieldReadingTest,
    ::testing::Values(
        FieldCase{"QuotedKeepsCommasAndBlanks", "\"A, B \" , x", "tt", {"A, B ", "x"}, true},
        FieldCase{"AfterClosingQuoteSkippedToSeparator", "\"ab\"cd ,ef", "tt", {"ab", "ef"}, true},
        FieldCase{"QuoteRunsToNextQuote", "\"a\r\nb\",c", "tt", {"a\r\nb", "c"}, true},
        FieldCase{"UnclosedQuoteRunsToTheEnd", "\"abc", "t", {"abc"}, true},
        FieldCase{"UnquotedBlanksAndTabsDropped", " \t ab c \t ,d", "tt", {"ab c", "d"}, true},
        FieldCase{"QuoteInsideUnquotedIsText", "ab\"c,d", "tt", {"ab\"c", "d"}, true},
        FieldCase{
            "FourKindsOfLineEnd", "a\r\nb\n\rc\rd\ne", "ttttt", {"a", "b", "c", "d", "e"}, true},
        FieldCase{"EmptyLineIsAnEmptyField", "a\r\n\r\n", "ttt", {"a", "", "#62"}, true},
        FieldCase{"BlanksBeforeTheEndAreNoField", "a,  ", "tt", {"a", "#62"}, true},
        FieldCase{"EmptyFileHasNoField", "", "tn", {"#62", "#62"}, true},
        FieldCase{
            "Numbers", "-10,12,+7,  42  ,1.5\r\n", "nnnnn", {"-10", "12", "7", "42", "1"}, true},
        FieldCase{"ANumberSkipsBlanksButNotTabs", " \t5, 6", "nn", {"0", "6"}, true},
        FieldCase{"NoDigitsGiveZero", "x9,,-,\"5\",", "nnnn", {"0", "0", "0", "0"}, true},
        FieldCase{"NumberFieldEndsAtLineEnd", "7 junk\n\"b\"", "nt", {"7", "b"}, true},
        FieldCase{"SixtyFourBitLimits",
                  "9223372036854775807,-9223372036854775808",
                  "nn",
                  {"9223372036854775807", "-9223372036854775808"},
                  true},
        FieldCase{"BeyondSixtyFourBitsIsOverflowAndMovesOn",
                  "9223372036854775808,-9223372036854775809,99999999999999999999999,3",
                  "nnnn",
                  {"#6", "#6", "#6", "3"},
                  true},
        FieldCase{"Byte26EndsTheData", "a,b\x1A,c\r\n", "tt", {"a", "b"}, true},
        FieldCase{"Byte26InsideAField",
                  "ab\x1A"
                  "cd",
                  "tt",
                  {"ab", "#62"},
                  true},
        FieldCase{"TextLeftUnread", "a,b", "t", {"a"}, false}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

TEST_F(SequentialFilesTest, FieldAtTheEndBecomesEmptyOrZero) {
  OpenToRead("file", "");
  std::string text = "stale";
  int64_t number = 9;
  EXPECT_EQ(files_.ReadTextField(kRead, text).message, "Input past end of file");
  EXPECT_EQ(text, "");
  EXPECT_EQ(files_.ReadNumberField(kRead, number).number, 62);
  EXPECT_EQ(number, 0);
}

TEST_F(SequentialFilesTest, OverflowIsReportedByNameAndLeavesZero) {
  // This is 2 to the power 64, which wraps to 0 in 64 bits. The zero left in the number therefore
  // proves nothing by itself; the error number is what tells overflow from a real 0.
  OpenToRead("file", "18446744073709551616");
  int64_t number = 9;
  FileError error = files_.ReadNumberField(kRead, number);
  EXPECT_EQ(error.number, 6);
  EXPECT_EQ(error.message, "Overflow");
  EXPECT_EQ(number, 0);
  // The digits that overflowed are used up, so a caller that goes on does not meet them again.
  EXPECT_TRUE(files_.AtEndOfFile(kRead));
}

TEST_F(SequentialFilesTest, AFieldLongerThanTheReadBufferReadsWhole) {
  std::string longField(10000, 'x');
  OpenToRead("file", longField + "," + longField + "\r\n7");
  // The 7 at the end shows that the position is still right after two fields that each needed
  // several reads.
  EXPECT_EQ(ReadPlan("ttn"), (std::vector<std::string>{longField, longField, "7"}));
}

TEST_F(SequentialFilesTest, ReadFailureIsReportedOnceThenTheFileReadsAsEnded) {
  OpenToRead("file", "a,b,c\r\n");
  testing::BreakOpenFile(PathOf("file"), folder_.path());
  // This call can return no error, so it must not claim the end here: a loop that reads until the
  // end would stop and take the failure for a complete file.
  EXPECT_FALSE(files_.AtEndOfFile(kRead));  // the next read reports the failure
  std::string text = "stale";
  FileError error = files_.ReadTextField(kRead, text);
  EXPECT_EQ(error.number, 57);
  EXPECT_EQ(error.message, "Device I/O error");
  EXPECT_EQ(text, "");
  // Having been reported, the failure now counts as the end, so such a loop stops instead of
  // failing for ever.
  EXPECT_TRUE(files_.AtEndOfFile(kRead));
}

// Holds the size limit of files written by this process, and ignores the
// signal that crossing it raises, for the scope.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Just the soft limit is lowered. The hard limit stays, so the destructor may raise the soft
    // one again without special rights.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  // A copy would put the saved limit and handler back a second time, perhaps in the middle of
  // another scope.
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t oldHandler_;
};

// Under a file-size limit the system would kill the program at the write
// that passes it; the files make that write fail as a full disk instead.
TEST_F(SequentialFilesTest, AWritePastTheFileSizeLimitIsDiskFullNotDeath) {
  const std::string earlier = "already as long as the limit\r\n";
  WriteFile("file", earlier);
  // The limit and the signal's action belong to the whole process, and the signal would kill it,
  // so a child takes the risk in place of the test program.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // The limit equals the present length, so the first byte appended passes it.
    limit.rlim_cur = earlier.size();
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Built after the default action was put back, so it has to keep the signal from killing the
    // process by itself. The child then leaves through _exit with the error number as its status,
    // without running the destructors and exit handlers it shares with the test program.
    SequentialFiles files(folder_.path());
    files.Open("file", FileMode::kAppend, kAppend);
    ::_exit(files.WriteText(kAppend, "more", true).number);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Tells a normal exit from death by a signal; the exit status below means something just for the
  // former.
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 61);
  EXPECT_EQ(ReadBack("file"), earlier);
}

// A write that reaches the file only in part is cut off again, so the file
// still ends where the last whole write ended.
TEST_F(SequentialFilesTest, AShortWriteIsCutOffAgain) {
  const std::string whole = "\"XX#OO####\",\"C\",6,\"XXXOO####\",1\r\n";
  WriteFile("file", whole);
  ASSERT_FALSE(files_.Open("file", FileMode::kAppend, kAppend));
  {
    // The file and the new line are 33 bytes each and the limit is 43, so 10 bytes of the new line
    // fit and the write falls short.
    ScopedFileSizeLimit limit(whole.size() + 10);
    // The CR LF at the end is left off because WriteText adds its own.
    FileError error = files_.WriteText(kAppend, whole.substr(0, whole.size() - 2), true);
    EXPECT_EQ(error.number, 61);
    EXPECT_EQ(error.message, "Disk full");
  }
  EXPECT_EQ(ReadBack("file"), whole);
  // The number stays usable after the failure, and the next line starts where the last whole one
  // ended.
  EXPECT_FALSE(files_.WriteText(kAppend, "next", true));
  EXPECT_EQ(ReadBack("file"), whole + "next\r\n");
}

TEST_F(SequentialFilesTest, AWriteThatCannotStartLeavesTheFileAsItWas) {
  WriteFile("file", "before\r\n");
  ASSERT_FALSE(files_.Open("file", FileMode::kAppend, kAppend));
  {
    // The file is already 8 bytes long, so not even one byte more fits.
    ScopedFileSizeLimit limit(8);
    EXPECT_EQ(files_.WriteText(kAppend, "after", true).number, 61);
  }
  EXPECT_EQ(ReadBack("file"), "before\r\n");
}

// --- The end of a file that is opened for appending.

// A caller's test for a torn write of its own: here any beginning of "torn!".
bool IsTornHere(std::string_view tail) {
  // "tor" counts as torn. "torn!" has all five characters and is whole, and "torn!!" is no
  // beginning of it, so both stay.
  return tail.size() < 5 && std::string_view("torn!").starts_with(tail);
}

struct TailCase {
  const char* name;
  std::string before;  // the file before it is opened for appending
  std::string kept;    // what is left before the bytes appended
};

void PrintTo(const TailCase& c, std::ostream* out) {
  *out << c.name;
}

class AppendTailTest : public SequentialFilesTest,
                       public ::testing::WithParamInterface<TailCase> {};

TEST_P(AppendTailTest, KeepsEveryReadableByteAndStartsANewLine) {
  WriteFile("file", GetParam().before);
  ASSERT_FALSE(files_.Open("file", FileMode::kAppend, kAppend, IsTornHere));
  // Two writes show that the line end missing from the old text is put in before the first one and
  // not again before the second.
  EXPECT_FALSE(files_.WriteText(kAppend, "new,", false));
  EXPECT_FALSE(files_.WriteText(kAppend, "line", true));
  files_.Close(kAppend);
  EXPECT_EQ(ReadBack("file"), GetParam().kept + "new,line\r\n");
}

// Byte 26 is looked for in the last line and cuts it there, and what remains is then tested for a
// torn write. So "a\r\nto", byte 26, "c" becomes "a\r\nto" and then "a\r\n". In "a\r\nb", byte 26,
// "c", byte 26 the first of the two decides, and the b that stays gets a CR LF. A byte 26 or a
// torn beginning in an earlier line is kept. The lines of three times kLongestTornTail check that
// a long last line is not called torn, yet is still searched back to its start.
INSTANTIATE_TEST_SUITE_P(
    SequentialFiles, AppendTailTest,
    ::testing::Values(TailCase{"Empty", "", ""}, TailCase{"EndsWithCrLf", "a\r\n", "a\r\n"},
                      TailCase{"EndsWithALoneCr", "a\r", "a\r"},
                      TailCase{"EndsWithALoneLf", "a\n", "a\n"},
                      TailCase{"ALastLineWithoutALineEnd", "a\r\nb,c", "a\r\nb,c\r\n"},
                      TailCase{"NoLineEndAtAll", "a,b,c", "a,b,c\r\n"},
                      TailCase{"ATornWriteOfTheCaller", "a\r\ntor", "a\r\n"},
                      TailCase{"TheCallersWholeLine", "a\r\ntorn!", "a\r\ntorn!\r\n"},
                      TailCase{"MoreThanATornWrite", "a\r\ntorn!!", "a\r\ntorn!!\r\n"},
                      TailCase{"ATornWriteInAnEarlierLineStays", "tor\r\n", "tor\r\n"},
                      TailCase{"AByte26Alone", "a\r\n\x1A", "a\r\n"},
                      TailCase{"AByte26AndWhatFollows",
                               "a\r\n\x1A"
                               "b,c",
                               "a\r\n"},
                      TailCase{"TextBeforeAByte26",
                               "a\r\nb\x1A"
                               "c\x1A",
                               "a\r\nb\r\n"},
                      TailCase{"ATornWriteBeforeAByte26",
                               "a\r\nto\x1A"
                               "c",
                               "a\r\n"},
                      TailCase{"AByte26BeforeTheLastLineEndStays", "a\x1A\r\nb", "a\x1A\r\nb\r\n"},
                      TailCase{"ALineLongerThanAnyTornWrite",
                               "a\r\n" + std::string(3 * kLongestTornTail, 't'),
                               "a\r\n" + std::string(3 * kLongestTornTail, 't') + "\r\n"},
                      TailCase{"AByte26FarBackInALongLine",
                               "a\r\n\x1A" + std::string(3 * kLongestTornTail, 't'), "a\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequentialFilesTest, WithoutATestForTornWritesOnlyAByte26IsCut) {
  WriteFile("file",
            "a\r\ntor\x1A"
            "b");
  ASSERT_FALSE(files_.Open("file", FileMode::kAppend, kAppend));
  EXPECT_FALSE(files_.WriteText(kAppend, "new", true));
  files_.Close(kAppend);
  // The "tor" left after the cut would pass for torn in the tests above. With no such test given
  // it is kept as text and gets a line end.
  EXPECT_EQ(ReadBack("file"), "a\r\ntor\r\nnew\r\n");
}

// A first write that fails takes its line end with it: the next one that
// succeeds still starts on a new line.
TEST_F(SequentialFilesTest, AFailedFirstWriteLeavesTheLineEndToTheNext) {
  WriteFile("file", "kept");
  ASSERT_FALSE(files_.Open("file", FileMode::kAppend, kAppend));
  {
    // The file has 4 bytes, so just the CR of the missing line end fits. Were it left there, the
    // file would no longer end as it did and the next write would start wrongly.
    ScopedFileSizeLimit limit(5);
    EXPECT_EQ(files_.WriteText(kAppend, "cut", true).number, 61);
  }
  EXPECT_EQ(ReadBack("file"), "kept");
  EXPECT_FALSE(files_.WriteText(kAppend, "next", true));
  EXPECT_EQ(ReadBack("file"), "kept\r\nnext\r\n");
}

TEST_F(SequentialFilesTest, AppendingToAReadOnlyFileIsPermissionDenied) {
  WriteFile("file", "kept\r\n");
  testing::ScopedLockedFile locked(PathOf("file"), 0444);
  FileError error = files_.Open("file", FileMode::kAppend, kAppend);
  // A file that refuses writing gives 70, apart from the 75 for a folder, a pipe or a device.
  EXPECT_EQ(error.number, 70);
  EXPECT_EQ(error.message, "Permission denied");
  EXPECT_EQ(ReadBack("file"), "kept\r\n");
}

// --- Writes that another program's appends meet.

// Should another program append right after a write of ours that failed
// partway, cutting ours off would take its bytes too: ours stay instead.
TEST_F(SequentialFilesTest, ACutBackNeverTakesWhatAnotherProgramAppended) {
  WriteFile("file", "a\r\n");
  ASSERT_FALSE(files_.Open("file", FileMode::kAppend, kAppend));
  // Stands in for the append itself. "ours" and its CR LF are 6 bytes, so 3 are written, the other
  // program's 7 follow, and 3 is returned as a short write. The file is now 13 bytes long, and
  // cutting it back to its earlier 3 would remove the other program's line as well.
  testing::ScopedAppendWrites halfThenTheOther([&](int fd, const void* bytes, size_t size) {
    ssize_t written = testing::PlainAppend(fd, bytes, size / 2);
    // Opened on its own with O_APPEND, as another program would, so its bytes land behind the half
    // line.
    int other = ::open(PathOf("file").c_str(), O_WRONLY | O_APPEND);
    EXPECT_EQ(::write(other, "other\r\n", 7), 7);
    ::close(other);
    return written;
  });
  // The caller still gets an error although "our" stays in the file.
  EXPECT_EQ(files_.WriteText(kAppend, "ours", true).number, 61);
  EXPECT_EQ(ReadBack("file"),
            "a\r\nour"
            "other\r\n");
}

// --- Locks.

TEST_F(SequentialFilesTest, ALockKeepsOutEveryOtherOpenUntilReleased) {
  // A second object plays the other program, but in the same process. The lock must therefore
  // conflict within one process, which classic fcntl record locks do not.
  SequentialFiles other(folder_.path());
  EXPECT_EQ(files_.TryLock("file", true), LockResult::kLocked);
  EXPECT_TRUE(Exists("file"));
  EXPECT_EQ(other.TryLock("file", true), LockResult::kBusy);
  EXPECT_EQ(files_.TryLock("file", true), LockResult::kBusy);  // a second lock of our own
  files_.UnlockAll();
  EXPECT_EQ(other.TryLock("file", true), LockResult::kLocked);
  // CloseAll gives up locks as well, just as UnlockAll did above.
  other.CloseAll();
  EXPECT_EQ(files_.TryLock("file", true), LockResult::kLocked);
}

TEST_F(SequentialFilesTest, AFileThatIsNoRegularFileIsNotLockable) {
  // The second argument says whether a missing file may be created. With false nothing is left
  // behind, while with true the test above found the file made.
  EXPECT_EQ(files_.TryLock("missing", false), LockResult::kNotLockable);
  EXPECT_FALSE(Exists("missing"));
  MakeFolder("folder");
  EXPECT_EQ(files_.TryLock("folder", true), LockResult::kNotLockable);
  MakeFifo("fifo");
  EXPECT_EQ(files_.TryLock("fifo", true), LockResult::kNotLockable);
  EXPECT_EQ(files_.TryLock("", true), LockResult::kNotLockable);
}

TEST_F(SequentialFilesTest, AReadOnlyFileCanBeLocked) {
  WriteFile("file", "kept\r\n");
  testing::ScopedLockedFile locked(PathOf("file"), 0444);
  // Locking needs no right to write, though opening the same file for appending would be refused.
  EXPECT_EQ(files_.TryLock("file", true), LockResult::kLocked);
  EXPECT_EQ(ReadBack("file"), "kept\r\n");
}

}  // namespace
}  // namespace noughts
