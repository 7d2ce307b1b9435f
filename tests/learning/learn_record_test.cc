/*
 * Checks the text form of a learning record both ways: FormatLearnRecord against fixed bytes and
 * lengths, and ReadLearnRecord against files with odd separators, line ends, missing fields and
 * numbers out of range. The reading tests write a file into the fixture's folder, open it under
 * kReadFileNumber, read it and compare the records and the error boxes shown. The last two tests
 * run the three readers of the X file, CountLearnedX, AddLearnedWeightsX and
 * CheckGameAlreadyLearned, over cut and random files.
 */
#include "learning/learn_record.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "learning/learning_fixture.h"
#include "learning/learning_store.h"

namespace noughts::testing {
namespace {

// Both lines leave out the line end, so that a test can add CR LF, a lone CR or LF, or nothing.
const std::string kRecord = "\"XX#OO####\",\"C\",6,\"XXXOO####\",1";
const std::string kRecord2 = "\"OO#XX####\",\"C\",5,\"XXXOO####\",1";

TEST(LearnRecordFormatTest, FirstRecordOfTheWorkedExampleByteForByte) {
  LearnRecord record{"XX#OO####", "C", 6, "XXXOO####", 1};
  EXPECT_EQ(FormatLearnRecord(record) + "\r\n", kRecord + "\r\n");
  // 11 characters for each quoted board, 3 for the quoted cell, 1 each for weight and count and 4
  // commas make 31; CR LF brings it to 33.
  EXPECT_EQ(FormatLearnRecord(record).size() + 2, 33u);
}

TEST(LearnRecordFormatTest, TheWeightDecidesTheLength) {
  struct Case {
    int64_t weight;
    size_t length;
  };
  // With boards, cell and count fixed, only the weight's text varies: one character gives 33
  // bytes, and a minus sign or a second digit adds one each, so -10 gives 35.
  for (Case c : {Case{2, 33}, Case{3, 33}, Case{5, 33}, Case{6, 33}, Case{8, 33}, Case{9, 33},
                 Case{-9, 34}, Case{-7, 34}, Case{-6, 34}, Case{-4, 34}, Case{-3, 34}, Case{-1, 34},
                 Case{11, 34}, Case{12, 34}, Case{-10, 35}}) {
    LearnRecord record{"O########", "D", c.weight, "XXXOO####", 1};
    EXPECT_EQ(FormatLearnRecord(record).size() + 2, c.length) << c.weight;
  }
}

class LearnRecordReadingTest : public LearningFixture {
 protected:
  // Every record the reading loop gets from the file, as its line would be
  // written, the fields a failed read left cleared.
  std::vector<std::string> ReadAllRecords(const std::string& name) {
    std::vector<std::string> records;
    SequentialFiles& files = platform_.files();
    // Open returns something that tests true when it fails, so a file that cannot be opened gives
    // an empty list, just as an empty file does.
    if (files.Open(name, FileMode::kInput, kReadFileNumber)) return records;
    // The limit of 100 records ends the loop even if a read stops moving forward, so a fault shows
    // as a wrong list instead of a hang.
    while (!files.AtEndOfFile(kReadFileNumber) && records.size() < 100) {
      // Filled with values that no case expects, so that a field the read neither sets nor clears
      // shows up in the formatted line.
      LearnRecord record{"stale", "stale", 99, "stale", 99};
      ReadLearnRecord(platform_, kReadFileNumber, record, record.finalBoard);
      records.push_back(FormatLearnRecord(record));
    }
    files.Close(kReadFileNumber);
    return records;
  }
};

// One file and what reading it to its end must give: the records as FormatLearnRecord writes them,
// and the error boxes in the order shown.
struct ReadingCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> records;
  std::vector<std::string> errorBoxes;
};

// GoogleTest finds this by its name and uses it to print the parameter, so that messages show the
// case name and not the members.
void PrintTo(const ReadingCase& c, std::ostream* out) {
  *out << c.name;
}

class ReadingRulesTest : public LearnRecordReadingTest,
                         public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingRulesTest, ReadsTheRecordsTheRulesGive) {
  const ReadingCase& c = GetParam();
  WriteFile("file", c.bytes);
  EXPECT_EQ(ReadAllRecords("file"), c.records);
  EXPECT_EQ(ErrorBoxes(), c.errorBoxes);
}

// Fields are taken in order without regard to lines. In LineWithTooFewFields the first record
// takes the next line's board as its count, which reads 0, and the following records start at a
// cell. In WeightBeyondSixtyFourBits the overflow ends the first read, so the second starts at the
// final board, takes the count 1 as its cell and meets the end of the file at its weight: one line
// gives two records and two boxes.
INSTANTIATE_TEST_SUITE_P(
    LearningFiles, ReadingRulesTest,
    ::testing::Values(
        ReadingCase{"CrLf", kRecord + "\r\n" + kRecord2 + "\r\n", {kRecord, kRecord2}, {}},
        ReadingCase{"Unquoted", "XX#OO####,C,6,XXXOO####,1\r\n", {kRecord}, {}},
        ReadingCase{"BlanksAroundQuotedFields",
                    "  \"XX#OO####\" ,\t\"C\" ,  6 , \"XXXOO####\",  1  \r\n",
                    {kRecord},
                    {}},
        ReadingCase{"BlanksAroundUnquotedFields",
                    "  XX#OO####  ,  C\t, 6,XXXOO####  ,1\r\n",
                    {kRecord},
                    {}},
        ReadingCase{"LoneCr", kRecord + "\r" + kRecord2 + "\r", {kRecord, kRecord2}, {}},
        ReadingCase{"LoneLf", kRecord + "\n" + kRecord2 + "\n", {kRecord, kRecord2}, {}},
        ReadingCase{"LfCr", kRecord + "\n\r" + kRecord2 + "\n\r", {kRecord, kRecord2}, {}},
        ReadingCase{"NoFinalLineEnd", kRecord + "\r\n" + kRecord2, {kRecord, kRecord2}, {}},
        ReadingCase{"EmptyFile", "", {}, {}},
        ReadingCase{"Byte26EndsTheData", kRecord + "\r\n\x1A" + kRecord2 + "\r\n", {kRecord}, {}},
        ReadingCase{
            "WeightsOfTwoDigits",
            "\"O########\",\"D\",-10,\"XXXOO####\",1\r\n"
            "\"X########\",\"A\",12,\"OOOXX####\",1\r\n",
            {"\"O########\",\"D\",-10,\"XXXOO####\",1", "\"X########\",\"A\",12,\"OOOXX####\",1"},
            {}},
        ReadingCase{"TextForANumberReadsZero",
                    "\"XX#OO####\",\"C\",six,\"XXXOO####\",one\r\n",
                    {"\"XX#OO####\",\"C\",0,\"XXXOO####\",0"},
                    {}},
        // A missing field shifts every later record; only the end of the
        // file, one field short, shows.
        ReadingCase{
            "LineWithTooFewFields",
            "\"XX#OO####\",6,\"XXXOO####\",1\r\n" + kRecord2 + "\r\n" + kRecord2 + "\r\n",
            {"\"XX#OO####\",\"6\",0,\"1\",0", "\"C\",\"5\",0,\"1\",0", "\"C\",\"5\",0,\"1\",0"},
            {kPastEndBox}},
        ReadingCase{"CutLastRecord",
                    kRecord + "\r\n\"OO#XX####\",\"C\",5,",
                    {kRecord, "\"OO#XX####\",\"C\",5,\"\",0"},
                    {kPastEndBox}},
        ReadingCase{"EndsWithAnEmptyLine",
                    kRecord + "\r\n\r\n",
                    {kRecord, "\"\",\"\",0,\"\",0"},
                    {kPastEndBox}},
        ReadingCase{"WeightBeyondSixtyFourBits",
                    "\"XX#OO####\",\"C\",99999999999999999999,\"XXXOO####\",1\r\n",
                    {"\"XX#OO####\",\"C\",0,\"\",0", "\"XXXOO####\",\"1\",0,\"\",0"},
                    {"6: Overflow", kPastEndBox}}),
    [](const ::testing::TestParamInfo<ReadingCase>& info) { return info.param.name; });

TEST_F(LearnRecordReadingTest, FinalBoardGoesWhereTheCallerSays) {
  WriteFile("file", kRecord + "\r\n");
  ASSERT_FALSE(platform_.files().Open("file", FileMode::kInput, kReadFileNumber));
  LearnRecord record;
  std::string finalBoard = "stale";
  EXPECT_EQ(ReadLearnRecord(platform_, kReadFileNumber, record, finalBoard), kWholeRecordRead);
  EXPECT_EQ(finalBoard, "XXXOO####");
  // The final board went into the caller's string alone, so the record's own field keeps its
  // initial empty value.
  EXPECT_EQ(record.finalBoard, "");
  EXPECT_EQ(record.board, "XX#OO####");
  EXPECT_EQ(record.count, 1);
}

// The data ends right after the final board, so the read of the count fails: the result names the
// last field that was read, and one box reports the end of the file.
TEST_F(LearnRecordReadingTest, ReportsHowFarTheReadGot) {
  WriteFile("file", "\"XX#OO####\",\"C\",6,\"XXXOO####\"");
  ASSERT_FALSE(platform_.files().Open("file", FileMode::kInput, kReadFileNumber));
  LearnRecord record;
  EXPECT_EQ(ReadLearnRecord(platform_, kReadFileNumber, record, record.finalBoard),
            kFinalBoardRead);
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{kPastEndBox});
}

// The second field is missing, which brings up the error box; the answer No turns the failed read
// into a ProgramStop.
TEST_F(LearnRecordReadingTest, ErrorBoxAnsweredNoEndsTheProgram) {
  WriteFile("file", "\"XX#OO####\"");
  ASSERT_FALSE(platform_.files().Open("file", FileMode::kInput, kReadFileNumber));
  frontend_.AnswerErrors({ErrorChoice::kNo});
  LearnRecord record;
  EXPECT_THROW(ReadLearnRecord(platform_, kReadFileNumber, record, record.finalBoard), ProgramStop);
}

// The end of the count field of each record in `bytes`, just past its digits.
std::vector<size_t> CountEnds(const std::string& bytes) {
  std::vector<size_t> ends;
  // The count is the last field of a line, so the position of the CR is also the end of the count.
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 1)) {
    ends.push_back(at);
  }
  return ends;
}

// A file cut at any byte never crashes or hangs a reader, shows at most one
// error box, and counts exactly the records whose count it still holds.
TEST_F(LearnRecordReadingTest, AFileCutAtEveryLengthReadsUpToTheCut) {
  const std::string& whole = kWorkedExampleXStore;
  std::vector<size_t> countEnds = CountEnds(whole);
  for (size_t length = 0; length <= whole.size(); ++length) {
    SCOPED_TRACE(length);
    WriteFile(kXStore, whole.substr(0, length));
    size_t boxesBefore = frontend_.errorBoxes().size();
    CountLearnedX(state_, platform_);
    int64_t wholeRecords = 0;
    size_t recordEnd = 0;
    for (size_t end : countEnds) {
      // A cut exactly at `end` keeps the whole count and loses just the line end, so that record
      // still counts.
      if (end > length) break;
      ++wholeRecords;
      // The first byte after the CR LF, where the next record would start.
      recordEnd = end + 2;
    }
    EXPECT_EQ(state_.learnedTotal, wholeRecords);
    size_t boxes = frontend_.errorBoxes().size() - boxesBefore;
    // Bytes past recordEnd are the start of a record that lacks its count, which costs one box. A
    // cut before or between CR and LF leaves nothing half read and shows none.
    EXPECT_EQ(boxes, length > recordEnd ? 1u : 0u);
    state_.boardKey = "XX#OO####";
    AddLearnedWeightsX(state_, platform_);
    CheckGameAlreadyLearned(state_, platform_);
    // Three readers have gone over the file by now, with at most one box each.
    EXPECT_LE(frontend_.errorBoxes().size() - boxesBefore, 3u);
  }
}

TEST_F(LearnRecordReadingTest, RandomBytesNeverCrashOrHangAReader) {
  // The fixed seed gives the same 300 files on each run, so a failure can be repeated.
  std::mt19937 random(20240611);
  // Quotes and commas appear more than once to make them likelier, and byte 26, which ends the
  // data, is included too.
  const std::string alphabet = "\"\",,,\r\n\t -+0123456789XO#ABC\x1A";
  for (int file = 0; file < 300; ++file) {
    std::string bytes(random() % 200, ' ');
    for (char& c : bytes) c = alphabet[random() % alphabet.size()];
    WriteFile(kXStore, bytes);
    state_.boardKey = "XX#OO####";
    CountLearnedX(state_, platform_);
    AddLearnedWeightsX(state_, platform_);
    CheckGameAlreadyLearned(state_, platform_);
  }
  // There is no result to compare: the test passes by getting through all the files.
  SUCCEED();
}

}  // namespace
}  // namespace noughts::testing
