// One record of a learning file, its exact bytes, and how it is written and
// read back: "XX#OO####","C",6,"XXXOO####",1 and CR LF.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "state/game_state.h"

namespace noughts {

// How far ReadLearnRecord got: the number of fields read in full, in order.
enum LearnRecordFieldsRead : int {
  kNothingRead = 0,
  kBoardRead = 1,
  kCellRead = 2,
  kWeightRead = 3,
  kFinalBoardRead = 4,
  kWholeRecordRead = 5,
};

// The record's line without its line end.
std::string FormatLearnRecord(const LearnRecord& record);

// Whether `tail` is a proper beginning of a line as WriteLearnRecord writes
// them (boards of X, O and #, a cell A to I, a weight that a won game gives,
// the count 1), without its line end: what a write cut short by a kill
// leaves. A whole record is not one: it reads in full.
bool IsTornLearnRecord(std::string_view tail);

// Appends the record to file `number` (open for appending) in one write, so
// a record is on disk whole or not at all. A failure is reported; returns
// true when the record was written.
bool WriteLearnRecord(Platform& platform, int number, const LearnRecord& record);

// Clears `record` and `finalBoard`, then reads the next five fields of file
// `number` (open for reading): board, cell, weight, final board into
// `finalBoard` (pass record.finalBoard for the record's own field), count.
// The first failing field is reported and ends the read, the fields after it
// staying cleared. Returns how many fields were read.
LearnRecordFieldsRead ReadLearnRecord(Platform& platform, int number, LearnRecord& record,
                                      std::string& finalBoard);

}  // namespace noughts
