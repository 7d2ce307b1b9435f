// One call of the game book against a pass that only compares the current
// board with the 1286 nine-byte boards of the book; and building the book.
#include <benchmark/benchmark.h>

#include "against_baseline.h"
#include "book/game_book.h"

namespace noughts::bench {
namespace {

// Calls per timing: one call takes nanoseconds, too short to time alone.
constexpr int kCallsPerTiming = 1000;
// A fixed number of timings: the baseline is far slower than a call, and the
// time the library counts is the call's only.
constexpr int kTimings = 500;

int64_t CountMatchingRows(const std::vector<BookRow>& book, const std::string& boardKey) {
  int64_t matches = 0;
  for (const BookRow& row : book) matches += row.board == boardKey ? 1 : 0;
  return matches;
}

void BM_AddBookWeights(benchmark::State& bench, const char* board, char mark) {
  GameState state;
  state.boardKey = board;
  const std::vector<BookRow>& book = GameBook(mark);  // built outside the timings
  int64_t matches = 0;
  double seconds = TimeAgainstBaseline(
      bench,
      [&] {
        for (int call = 0; call < kCallsPerTiming; ++call) {
          AddBookWeights(state, mark);
          benchmark::DoNotOptimize(state.xCellScores);
          benchmark::DoNotOptimize(state.oCellScores);
        }
      },
      [&] {
        for (int call = 0; call < kCallsPerTiming; ++call) {
          benchmark::DoNotOptimize(matches += CountMatchingRows(book, state.boardKey));
        }
      },
      Goal{.maxRatio = 1.0});
  bench.counters["ns_per_call"] = seconds * 1e9 / kCallsPerTiming;
}
// A board with many rows, one with a single row, and one in no row.
BENCHMARK_CAPTURE(BM_AddBookWeights, x_frequent_board, "####O####", 'X')
    ->UseManualTime()
    ->Iterations(kTimings)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AddBookWeights, o_frequent_board, "####X####", 'O')
    ->UseManualTime()
    ->Iterations(kTimings)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AddBookWeights, o_single_row_board, "OXXXX#O#O", 'O')
    ->UseManualTime()
    ->Iterations(kTimings)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AddBookWeights, x_board_in_no_row, "##O#OXX##", 'X')
    ->UseManualTime()
    ->Iterations(kTimings)
    ->Unit(benchmark::kMicrosecond);

void BM_BuildGameBook(benchmark::State& bench) {
  for (auto _ : bench) benchmark::DoNotOptimize(BuildGameBook('X'));
}
BENCHMARK(BM_BuildGameBook)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace noughts::bench
