#include "learning/learn_record.h"

#include <algorithm>
#include <set>
#include <vector>

#include "learning/expand_won_game.h"

namespace noughts {

namespace {

std::string NumberText(int64_t value) {
  return TrimLeadingBlanks(Int64ToText(value));
}
std::string Quoted(const std::string& text) {
  return '"' + text + '"';
}

constexpr int kFewestWinningMoves = 5;

// Stand-ins in a line's shape: any board character, any cell letter.
constexpr char kAnyBoardCell = 'b';
constexpr char kAnyCellLetter = 'c';

// The lines WriteLearnRecord writes, one shape per weight a won game gives.
const std::vector<std::string>& WrittenLineShapes() {
  static const std::vector<std::string> shapes = [] {
    std::set<int64_t> weights;
    for (int moves = kFewestWinningMoves; moves <= kCellCount; ++moves) {
      for (const ExpansionRow& row : ExpansionRows(moves)) weights.insert(row.weight);
    }
    const std::string anyBoard(kCellCount, kAnyBoardCell);
    std::vector<std::string> lines;
    for (int64_t weight : weights) {
      lines.push_back(
          FormatLearnRecord({anyBoard, std::string(1, kAnyCellLetter), weight, anyBoard, 1}));
    }
    return lines;
  }();
  return shapes;
}

bool FitsShape(char byte, char shape) {
  if (shape == kAnyBoardCell) return byte == kMarkX || byte == kMarkO || byte == kKeyEmpty;
  if (shape == kAnyCellLetter) return byte >= 'A' && byte <= 'I';
  return byte == shape;
}

// Whether `text` is shorter than the shape and fits its beginning.
bool BeginsShape(std::string_view text, std::string_view shape) {
  if (text.size() >= shape.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!FitsShape(text[i], shape[i])) return false;
  }
  return true;
}

}  // namespace

bool IsTornLearnRecord(std::string_view tail) {
  // After its weight every line has a comma where a longer weight has a
  // digit, so no whole line begins another.
  return !tail.empty() &&
         std::ranges::any_of(WrittenLineShapes(),
                             [tail](const std::string& shape) { return BeginsShape(tail, shape); });
}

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
