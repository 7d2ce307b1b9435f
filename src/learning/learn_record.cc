#include "learning/learn_record.h"

namespace noughts {

namespace {

std::string NumberText(int64_t value) {
  return TrimLeadingBlanks(Int64ToText(value));
}
std::string Quoted(const std::string& text) {
  return '"' + text + '"';
}

}  // namespace

std::string FormatLearnRecord(const LearnRecord& record) {
  return Quoted(record.board) + ',' + Quoted(record.cell) + ',' + NumberText(record.weight) + ',' +
         Quoted(record.finalBoard) + ',' + NumberText(record.count);
}

bool WriteLearnRecord(Platform& platform, int number, const LearnRecord& record) {
  return platform.Check(platform.files().WriteText(number, FormatLearnRecord(record), true));
}

LearnRecordFieldsRead ReadLearnRecord(Platform& platform, int number, LearnRecord& record,
                                      std::string& finalBoard) {
  record = LearnRecord{};
  finalBoard.clear();
  SequentialFiles& files = platform.files();
  if (!platform.Check(files.ReadTextField(number, record.board))) return kNothingRead;
  if (!platform.Check(files.ReadTextField(number, record.cell))) return kBoardRead;
  if (!platform.Check(files.ReadNumberField(number, record.weight))) return kCellRead;
  if (!platform.Check(files.ReadTextField(number, finalBoard))) return kWeightRead;
  if (!platform.Check(files.ReadNumberField(number, record.count))) return kFinalBoardRead;
  return kWholeRecordRead;
}

}  // namespace noughts
