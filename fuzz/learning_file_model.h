// An independent reading of a learning file, written from the field rules
// rather than from the reader, for the fuzz target to hold the store's
// readers against: the records a reader sees, and the errors it reports.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sequential_files.h"
#include "state/game_state.h"

namespace noughts::fuzz {

// The bytes before the first byte 26, read as a stream of fields.
class FieldStream {
 public:
  explicit FieldStream(std::string_view file) : bytes_(file.substr(0, file.find('\x1a'))) {}

  bool AtEnd() const { return pos_ == bytes_.size(); }

  // Returns 0, or the error number; a field that fails is "" or 0.
  int Text(std::string& field) {
    field.clear();
    SkipBlanks();
    if (AtEnd()) return kErrInputPastEnd;
    if (bytes_[pos_] == '"') {
      size_t closing = std::min(bytes_.find('"', pos_ + 1), bytes_.size());
      field = bytes_.substr(pos_ + 1, closing - pos_ - 1);
      pos_ = std::min(closing + 1, bytes_.size());
      TakeUntilSeparator();
    } else {
      field = TakeUntilSeparator();
      field.erase(field.find_last_not_of(" \t") + 1);
    }
    TakeSeparator();
    return 0;
  }

  int Number(int64_t& field) {
    field = 0;
    SkipBlanks(false);
    if (AtEnd()) return kErrInputPastEnd;
    std::string text = TakeUntilSeparator();
    TakeSeparator();
    bool negative = !text.empty() && text[0] == '-';
    size_t signs = negative || (!text.empty() && text[0] == '+') ? 1 : 0;
    std::string digits = text.substr(signs);
    digits.erase(std::min(digits.find_first_not_of("0123456789"), digits.size()));
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty()) return 0;
    // Beyond the 64-bit range: compare as texts of the same length.
    std::string_view limit = negative ? "9223372036854775808" : "9223372036854775807";
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
      return kErrOverflow;
    if (negative) digits.insert(0, 1, '-');
    std::from_chars(digits.data(), digits.data() + digits.size(), field);
    return 0;
  }

 private:
  bool AtSeparator() const {
    return AtEnd() || bytes_[pos_] == ',' || bytes_[pos_] == '\r' || bytes_[pos_] == '\n';
  }
  // Text fields skip tabs too, number fields only blanks.
  void SkipBlanks(bool tabsToo = true) {
    while (!AtEnd() && (bytes_[pos_] == ' ' || (tabsToo && bytes_[pos_] == '\t'))) ++pos_;
  }
  std::string TakeUntilSeparator() {
    size_t from = pos_;
    while (!AtSeparator()) ++pos_;
    return bytes_.substr(from, pos_ - from);
  }
  // A comma, or one line end: CR LF, LF CR, CR or LF.
  void TakeSeparator() {
    if (AtEnd()) return;
    char c = bytes_[pos_++];
    if (c == ',' || AtEnd()) return;
    if ((c == '\r' && bytes_[pos_] == '\n') || (c == '\n' && bytes_[pos_] == '\r')) ++pos_;
  }

  std::string bytes_;
  size_t pos_ = 0;
};

// One record as a reader sees it: its fields read in order until the first
// that fails; the fields after that stay cleared.
struct ModelRecord {
  LearnRecord record;
  int error = 0;
};

struct ModelReading {
  std::vector<ModelRecord> records;
  std::vector<int> errors;
};

inline ModelRecord ReadModelRecord(FieldStream& stream) {
  ModelRecord r;
  LearnRecord& f = r.record;
  r.error = stream.Text(f.board);
  if (r.error == 0) r.error = stream.Text(f.cell);
  if (r.error == 0) r.error = stream.Number(f.weight);
  if (r.error == 0) r.error = stream.Text(f.finalBoard);
  if (r.error == 0) r.error = stream.Number(f.count);
  return r;
}

inline ModelReading ReadModel(std::string_view file) {
  ModelReading reading;
  FieldStream stream(file);
  while (!stream.AtEnd()) {
    reading.records.push_back(ReadModelRecord(stream));
    if (reading.records.back().error != 0) reading.errors.push_back(reading.records.back().error);
  }
  return reading;
}

// What the readers should make of the records.
inline CellScores ModelScores(const ModelReading& reading, const std::string& boardKey) {
  CellScores scores{};
  for (const ModelRecord& r : reading.records) {
    const std::string& cell = r.record.cell;
    if (r.record.board != boardKey || cell.size() != 1 || cell[0] < 'A' || cell[0] > 'I') continue;
    scores[CellIndex(cell[0])] = WrappingAdd(scores[CellIndex(cell[0])], r.record.weight);
  }
  return scores;
}

inline int64_t ModelCount(const ModelReading& reading) {
  int64_t total = 0;
  for (const ModelRecord& r : reading.records) total = WrappingAdd(total, r.record.count);
  return total;
}

inline bool ModelAlreadyLearned(const ModelReading& reading, const GameState& state) {
  return std::any_of(reading.records.begin(), reading.records.end(), [&](const ModelRecord& r) {
    return r.record.finalBoard == state.boardKey || r.record.finalBoard == state.swappedBoardKey;
  });
}

}  // namespace noughts::fuzz
