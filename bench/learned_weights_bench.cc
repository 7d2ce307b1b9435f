// The learned-weights pass over learning files of growing size, against a
// plain buffered read of the same file that only splits it into lines, and
// against itself on a file a hundred times smaller.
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

int64_t PlainReadLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  int64_t lines = 0;
  while (std::getline(in, line)) ++lines;
  return lines;
}

// A program folder whose X learning file holds `records` records, and a
// computer X to add their weights.
class LearnedWeightsSetup {
 public:
  explicit LearnedWeightsSetup(int64_t records) {
    WriteFile(FilePath(), LearningFileBytes('X', records));
    state_.boardKey = "X###O####";  // a board many records stand on
  }
  void AddWeights() {
    AddLearnedWeightsX(state_, platform_);
    benchmark::DoNotOptimize(state_.xCellScores);
  }
  std::filesystem::path FilePath() const { return folder_.path() / kXStoreFileName; }
  bool Failed() const { return !frontend_.errorBoxes().empty(); }

 private:
  testing::TempFolder folder_{"noughts-bench"};
  ScriptedFrontend frontend_;
  Platform platform_{frontend_, folder_.path()};
  GameState state_;
};

void BM_AddLearnedWeightsX(benchmark::State& bench) {
  const int64_t records = bench.range(0);
  LearnedWeightsSetup setup(records);
  int64_t lines = 0;
  double seconds = TimeAgainstBaseline(
      bench, [&] { setup.AddWeights(); }, [&] { lines = PlainReadLines(setup.FilePath()); },
      Goal{.maxRatio = 2.0});
  if (lines != records || setup.Failed()) bench.SkipWithError("the file was misread");
  bench.counters["ns_per_record"] = seconds * 1e9 / static_cast<double>(records);
}
BENCHMARK(BM_AddLearnedWeightsX)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The cost per record on 100,000 records against that on 1,000: a pass that
// grows linearly keeps it about the same.
void BM_AddLearnedWeightsGrowth(benchmark::State& bench) {
  LearnedWeightsSetup large(100000);
  LearnedWeightsSetup small(1000);
  TimeAgainstBaseline(
      bench, [&] { large.AddWeights(); }, [&] { small.AddWeights(); }, Goal{.maxRatio = 1.5}, 100);
  if (large.Failed() || small.Failed()) bench.SkipWithError("a file was misread");
}
BENCHMARK(BM_AddLearnedWeightsGrowth)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace noughts::bench
