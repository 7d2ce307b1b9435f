// The learned-weights pass over learning files of growing size, against a
// plain buffered read of the same file that only splits it into lines.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "against_baseline.h"
#include "learning/learning_store.h"
#include "learning_files.h"
#include "platform/scripted_frontend.h"
#include "support/temp_folder.h"

namespace noughts::bench {
namespace {

// The pass may cost at most twice the plain read.
constexpr double kMaxRatioToPlainRead = 2.0;

int64_t PlainReadLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  int64_t lines = 0;
  while (std::getline(in, line)) ++lines;
  return lines;
}

void BM_AddLearnedWeightsX(benchmark::State& bench) {
  const int64_t records = bench.range(0);
  testing::TempFolder folder("noughts-bench");
  WriteFile(folder.path() / kXStoreFileName, LearningFileBytes('X', records));
  ScriptedFrontend frontend;
  Platform platform(frontend, folder.path());
  GameState state;
  state.boardKey = "X###O####";  // a board many records stand on
  int64_t lines = 0;
  TimeAgainstBaseline(
      bench, [&] { AddLearnedWeightsX(state, platform); },
      [&] { lines = PlainReadLines(folder.path() / kXStoreFileName); }, kMaxRatioToPlainRead);
  benchmark::DoNotOptimize(state.xCellScores);
  if (lines != records || !frontend.errorBoxes().empty()) bench.SkipWithError("file misread");
  bench.counters["records"] = static_cast<double>(records);
  bench.counters["ns_per_record"] = benchmark::Counter(
      static_cast<double>(records) * 1e-9,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddLearnedWeightsX)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace noughts::bench
