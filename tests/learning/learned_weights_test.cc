/*
 * Checks the two readers that sum up a learning file: AddLearnedWeights, which adds the weights of
 * the records matching state_.boardKey to the scores of one mark, and CountLearned, which sums the
 * count fields into state_.learnedTotal. Each test writes the X or O file, calls AddOn or Count,
 * and compares the sums and the error boxes. Scores build up from call to call, while the total
 * starts again at zero. Files that are missing, locked, cut short or failing during the read are
 * covered, as are sums beyond 64 bits.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>
#include <string>
#include <vector>

#include "learning/learning_fixture.h"
#include "learning/learning_store.h"
#include "support/file_faults.h"
#include "support/hooked_frontend.h"

namespace noughts::testing {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// A score change: the cell and what was added to it.
struct Added {
  char cell;
  int64_t weight;
};

// Cells that are not named stay 0, so comparing with the result also proves that no other cell was
// touched.
CellScores ScoresWith(std::initializer_list<Added> added) {
  CellScores scores{};
  for (Added a : added) scores[CellIndex(a.cell)] += a.weight;
  return scores;
}

class LearnedWeightsTest : public LearningFixture {
 protected:
  CellScores& ScoresOf(char mark) {
    return mark == kMarkX ? state_.xCellScores : state_.oCellScores;
  }
  // Returns a copy of the mark's scores after the call. It does not clear them first, so a second
  // call in the same test shows the sum of both.
  CellScores AddOn(const std::string& boardKey, char mark) {
    state_.boardKey = boardKey;
    AddLearnedWeights(state_, platform_, mark);
    return ScoresOf(mark);
  }
  // learnedTotal is one field for both marks, so it holds the result of the latest count only.
  int64_t Count(char mark) {
    CountLearned(state_, platform_, mark);
    return state_.learnedTotal;
  }
};

struct WeightCase {
  const char* board;
  char mark;
  CellScores expected;
};

void PrintTo(const WeightCase& c, std::ostream* out) {
  *out << c.board << " for " << c.mark;
}

class WorkedExampleWeightsTest : public LearnedWeightsTest,
                                 public ::testing::WithParamInterface<WeightCase> {};

TEST_P(WorkedExampleWeightsTest, AddsTheWeightsOfTheRecordsOnTheBoard) {
  const WeightCase& c = GetParam();
  WriteFile(kXStore, kWorkedExampleXStore);
  WriteFile(kOStore, kWorkedExampleOStore);
  EXPECT_EQ(AddOn(c.board, c.mark), c.expected);
  // Both files are present, so a reader that opened the wrong one or added to the wrong scores
  // would show here.
  EXPECT_EQ(ScoresOf(OtherMark(c.mark)), CellScores{});
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

// The O file holds the X file's records with the marks exchanged, which is why XX#OO#### gives C 6
// for X but 5 for O, and why O######## has a weight for X and none for O.
INSTANTIATE_TEST_SUITE_P(LearningFiles, WorkedExampleWeightsTest,
                         ::testing::Values(WeightCase{"XX#OO####", kMarkX, ScoresWith({{'C', 6}})},
                                           WeightCase{"OO#XX####", kMarkX, ScoresWith({{'C', 5}})},
                                           WeightCase{"O########", kMarkX, ScoresWith({{'D', -1}})},
                                           WeightCase{"OO#X#####", kMarkX, ScoresWith({{'E', -4}})},
                                           WeightCase{"#########", kMarkX, ScoresWith({})},
                                           WeightCase{"X########", kMarkX, ScoresWith({})},
                                           WeightCase{"XX#OO####", kMarkO, ScoresWith({{'C', 5}})},
                                           WeightCase{"X########", kMarkO, ScoresWith({{'D', -1}})},
                                           WeightCase{"O########", kMarkO, ScoresWith({})}));

TEST_F(LearnedWeightsTest, AddsOnTopOfTheScoresAndEveryCallAddsAgain) {
  WriteFile(kXStore, kWorkedExampleXStore);
  state_.xCellScores[CellIndex('C')] = 11;  // from the game book, say
  AddOn("XX#OO####", kMarkX);
  // 11 to start with, plus 6 for each of the two calls, makes 23.
  EXPECT_EQ(AddOn("XX#OO####", kMarkX), ScoresWith({{'C', 23}}));
  EXPECT_EQ(state_.xStoreName, "VEMRA3X3DATA1.TXT");
  // The matching record is the first of the file, yet the last one is left here: a match does not
  // end the reading.
  EXPECT_EQ(state_.xStoreRecord.board, "O########");  // the record read last
}

TEST_F(LearnedWeightsTest, AGameStoredTwiceAddsTwice) {
  WriteFile(kOStore, kWorkedExampleOStore + kWorkedExampleOStore);
  // The matching record weighs 5 in the O file and now stands there twice, so C gets 10.
  EXPECT_EQ(AddOn("XX#OO####", kMarkO), ScoresWith({{'C', 10}}));
  EXPECT_EQ(state_.oStoreName, "VEMRA3X3DATA2.TXT");
}

// The first four records match the board but have a cell that is lower case, past I, two letters
// long or empty. The fifth has a good cell, but its board is in lower case and does not match.
TEST_F(LearnedWeightsTest, ACellThatIsNoUpperCaseLetterAToIAddsNothing) {
  WriteFile(kXStore,
            "\"XX#OO####\",\"c\",6,\"XXXOO####\",1\r\n"
            "\"XX#OO####\",\"J\",6,\"XXXOO####\",1\r\n"
            "\"XX#OO####\",\"CC\",6,\"XXXOO####\",1\r\n"
            "\"XX#OO####\",\"\",6,\"XXXOO####\",1\r\n"
            "\"xx#oo####\",\"C\",6,\"XXXOO####\",1\r\n");
  EXPECT_EQ(AddOn("XX#OO####", kMarkX), ScoresWith({}));
}

// The name is still set in the state although nothing could be read.
TEST_F(LearnedWeightsTest, AMissingFileOrAFolderAddsNothingWithoutABox) {
  EXPECT_EQ(AddOn("XX#OO####", kMarkX), ScoresWith({}));
  MakeFolder(kXStore);
  EXPECT_EQ(AddOn("XX#OO####", kMarkX), ScoresWith({}));
  EXPECT_EQ(state_.xStoreName, "VEMRA3X3DATA1.TXT");
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

// Board, cell and weight are all that the sum needs, so the record adds its 6 even though the read
// then fails at the final board and shows a box.
TEST_F(LearnedWeightsTest, ARecordCutAfterItsWeightStillAdds) {
  WriteFile(kXStore, "\"XX#OO####\",\"C\",6");
  EXPECT_EQ(AddOn("XX#OO####", kMarkX), ScoresWith({{'C', 6}}));
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{kPastEndBox});
}

// The cut record's cell and weight are not those of the record before it.
TEST_F(LearnedWeightsTest, ARecordCutBeforeItsWeightAddsNothing) {
  WriteFile(kXStore, "\"XX#OO####\",\"C\",6,\"XXXOO####\",1\r\n\"XX#OO####\",\"C\"");
  EXPECT_EQ(AddOn("XX#OO####", kMarkX), ScoresWith({{'C', 6}}));
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{kPastEndBox});
  WriteFile(kXStore, "\"XX#OO####\",\"C\",6,\"XXXOO####\",1\r\n\"XX#OO####\"");
  // The scores still hold the 6 from the first call, and the whole record adds 6 again. The cut
  // record matches the board too, so a cell and weight left over from the record before it would
  // have made 18.
  EXPECT_EQ(AddOn("XX#OO####", kMarkX), ScoresWith({{'C', 12}}));
}

TEST_F(LearnedWeightsTest, AWeightBeyondSixtyFourBitsAddsNothing) {
  WriteFile(kXStore, "\"XX#OO####\",\"C\",99999999999999999999,\"XXXOO####\",1\r\n");
  EXPECT_EQ(AddOn("XX#OO####", kMarkX), ScoresWith({}));
  // The overflow ends the first read at the weight; the next read starts at the final board and
  // runs out of data, which gives the second box.
  EXPECT_EQ(ErrorBoxes(), (std::vector<std::string>{"6: Overflow", kPastEndBox}));
}

TEST_F(LearnedWeightsTest, ScoresWrapAroundInsteadOfOverflowing) {
  WriteFile(kXStore, kWorkedExampleXStore);
  state_.xCellScores[CellIndex('C')] = kMax;
  // kMax + 6 passes the top by 6: the first step lands on kMin and the other five lead to kMin +
  // 5.
  EXPECT_EQ(AddOn("XX#OO####", kMarkX)[CellIndex('C')], kMin + 5);
  WriteFile(kXStore, "\"O########\",\"D\",-9223372036854775808,\"XXXOO####\",1\r\n");
  state_.xCellScores[CellIndex('D')] = -1;
  // The other direction: -1 plus the lowest value goes one below kMin and comes out as kMax.
  EXPECT_EQ(AddOn("O########", kMarkX)[CellIndex('D')], kMax);
}

TEST_F(LearnedWeightsTest, AReadOnlyFileReadsAsUsual) {
  WriteFile(kXStore, kWorkedExampleXStore);
  ScopedLockedFile locked(PathOf(kXStore), 0444);
  EXPECT_EQ(AddOn("XX#OO####", kMarkX), ScoresWith({{'C', 6}}));
  EXPECT_EQ(Count(kMarkX), 6);
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

TEST_F(LearnedWeightsTest, AFileThatCannotBeOpenedShowsOneBoxAndAddsNothing) {
  WriteFile(kXStore, kWorkedExampleXStore);
  // Mode 0000 takes away the right to read as well, so the open itself fails, unlike with the 0444
  // of the test above.
  ScopedLockedFile locked(PathOf(kXStore), 0000);
  EXPECT_EQ(AddOn("XX#OO####", kMarkX), ScoresWith({}));
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{"70: Permission denied"});
}

TEST_F(LearnedWeightsTest, AReadThatFailsOnTheDeviceShowsOneBoxAndEndsTheFile) {
  // The weight of the first record overflows, which brings up a box early, while most of the file
  // is still to be read.
  std::string bytes = "\"XX#OO####\",\"C\",99999999999999999999,\"XXXOO####\",1\r\n";
  while (bytes.size() < 20000) bytes += kWorkedExampleXStore;
  WriteFile(kXStore, bytes);
  HookedFrontend frontend;
  Platform platform(frontend, folder_.path());
  // The overflow's box comes while the file is open: the disk breaks then.
  frontend.onBox = [&] {
    BreakOpenFile(PathOf(kXStore), folder_.path());
    frontend.onBox = nullptr;
  };
  state_.boardKey = "XX#OO####";
  AddLearnedWeightsX(state_, platform);
  // Two boxes in all: after the device error the reader stops instead of trying the rest of the
  // file and reporting again.
  ASSERT_EQ(frontend.errorBoxes().size(), 2u);
  EXPECT_EQ(frontend.errorBoxes()[0].title, "Unhandled Error #6");
  EXPECT_EQ(frontend.errorBoxes()[1].title, "Unhandled Error #57");
  EXPECT_EQ(frontend.errorBoxes()[1].message, "Device I/O error");
  // Opening the same file number once more shows that the reader closed it after the error.
  EXPECT_FALSE(platform.files().Open(kXStore, FileMode::kInput, kReadFileNumber));
}

TEST_F(LearnedWeightsTest, NoInTheErrorBoxEndsTheProgramAndClosesTheFile) {
  WriteFile(kXStore, "\"XX#OO####\"");
  frontend_.AnswerErrors({ErrorChoice::kNo});
  state_.boardKey = "XX#OO####";
  EXPECT_THROW(AddLearnedWeightsX(state_, platform_), ProgramStop);
  // The exception left the reader in the middle of a record, and the file number must be free
  // again all the same.
  EXPECT_FALSE(platform_.files().Open(kXStore, FileMode::kInput, kReadFileNumber));
}

TEST_F(LearnedWeightsTest, ACloseStopsTheReadingBetweenRecords) {
  WriteFile(kXStore, kWorkedExampleXStore);
  platform_.CloseAfterSteps(1);
  EXPECT_THROW(AddOn("OO#XX####", kMarkX), ProgramStop);
  // AddOn threw before it could return the scores, so they are read from the state. The 5 comes
  // from the second record, which shows that it was added before the stop.
  EXPECT_EQ(state_.xCellScores, ScoresWith({{'C', 5}}));  // two records read
  EXPECT_FALSE(platform_.files().Open(kXStore, FileMode::kInput, kReadFileNumber));
}

TEST_F(LearnedWeightsTest, CountsTheRecordsOfEachFile) {
  WriteFile(kXStore, kWorkedExampleXStore);
  WriteFile(kOStore, kWorkedExampleOStore + kWorkedExampleOStore);
  EXPECT_EQ(Count(kMarkX), 6);
  EXPECT_EQ(state_.xStoreName, "VEMRA3X3DATA1.TXT");
  // The O file holds the six records twice. The result is 12 and not 18, because the count for X
  // before it is not carried over.
  EXPECT_EQ(Count(kMarkO), 12);
  EXPECT_EQ(state_.oStoreName, "VEMRA3X3DATA2.TXT");
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

TEST_F(LearnedWeightsTest, CountAddsTheCountFields) {
  WriteFile(kXStore,
            "\"XX#OO####\",\"C\",6,\"XXXOO####\",5\r\n"
            "\"OO#XX####\",\"C\",5,\"XXXOO####\",5\r\n");
  // Two records with a count of 5 each: the sum is 10, where counting records would give 2.
  EXPECT_EQ(Count(kMarkX), 10);
}

// The old total and record must go even when there is nothing to read, or the 99 would pass for
// the count of a missing file.
TEST_F(LearnedWeightsTest, CountStartsFromZeroAndClearsItsRecord) {
  state_.learnedTotal = 99;
  state_.xStoreRecord = {"XX#OO####", "C", 6, "XXXOO####", 1};
  EXPECT_EQ(Count(kMarkX), 0);  // missing file
  EXPECT_EQ(state_.xStoreRecord.board, "");
  EXPECT_EQ(state_.xStoreRecord.count, 0);
  state_.learnedTotal = 99;
  MakeFolder(kXStore);
  EXPECT_EQ(Count(kMarkX), 0);
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

// The extra CR LF starts a seventh record with an empty board, and the read then runs past the
// end: one box, and nothing is added to the total.
TEST_F(LearnedWeightsTest, AFileEndingWithAnEmptyLineCountsItsRecordsOnly) {
  WriteFile(kXStore, kWorkedExampleXStore + "\r\n");
  EXPECT_EQ(Count(kMarkX), 6);
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{kPastEndBox});
}

// The last record has everything up to the comma before its count, so it would add its weight but
// does not count.
TEST_F(LearnedWeightsTest, ARecordCutBeforeItsCountIsNotCounted) {
  WriteFile(kXStore, kWorkedExampleXStore + "\"XX#OO####\",\"C\",6,\"XXXOO####\",");
  EXPECT_EQ(Count(kMarkX), 6);
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{kPastEndBox});
}

TEST_F(LearnedWeightsTest, CountsWrapAroundInsteadOfOverflowing) {
  WriteFile(kXStore,
            "\"XX#OO####\",\"C\",6,\"XXXOO####\",9223372036854775807\r\n"
            "\"OO#XX####\",\"C\",5,\"XXXOO####\",9223372036854775807\r\n");
  // Twice the highest value is 2 to the power of 64 less 2, which wraps around to -2.
  EXPECT_EQ(Count(kMarkX), -2);
}

TEST_F(LearnedWeightsTest, ACountOfAFileThatCannotBeOpenedIsZeroAfterOneBox) {
  WriteFile(kOStore, kWorkedExampleOStore);
  state_.learnedTotal = 99;
  ScopedLockedFile locked(PathOf(kOStore), 0000);
  // The total was 99 before, so 0 shows that it is cleared even when the open fails.
  EXPECT_EQ(Count(kMarkO), 0);
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{"70: Permission denied"});
}

}  // namespace
}  // namespace noughts::testing
