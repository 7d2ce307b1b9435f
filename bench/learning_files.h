// Learning files for the benchmarks, written the way the game writes them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace noughts::bench {

// Every won game from the empty board (X first) whose final position, as
// played or with the marks exchanged, no earlier game of the enumeration
// ended in: the games a learning file can hold at most, about 9,000 records'
// worth of them.
const std::vector<std::string>& DistinctWonGames();

// The records of `games` (cells in play order, X first) as the learning file
// of `ownMark` holds them, CR LF after each, cycled until `records` lines are
// written. `records` 0 writes each game's rows once.
std::string LearningFileBytes(char ownMark, int64_t records = 0);

// Writes `bytes` to `path`, replacing the file.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// The number of CR LF line ends in `bytes`.
int64_t CountRecords(const std::string& bytes);

}  // namespace noughts::bench
