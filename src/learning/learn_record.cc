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
  // ReadFields clears the other five, the fields after a failing one too.
  record.finalBoard.clear();
  int fieldsRead = 0;
  const SequentialFiles::FieldTarget fields[] = {record.board, record.cell, record.weight,
                                                 finalBoard, record.count};
  platform.Check(platform.files().ReadFields(number, fields, fieldsRead));
  return static_cast<LearnRecordFieldsRead>(fieldsRead);
}

}  // namespace noughts
