// Whole computer-vs-computer series through the scripted platform: games per
// second, and that peak memory stays flat as a series grows.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <string>

#include "against_baseline.h"
#include "learning_files.h"
#include "platform/scripted_frontend.h"
#include "shell/game.h"
#include "support/temp_folder.h"

namespace noughts::bench {
namespace {

// Records in each learning file when a series starts.
constexpr int64_t kLearningFileRecords = 9000;

// The peak resident memory in KiB since the last ResetPeakMemory.
long PeakMemoryKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Lets the next PeakMemoryKib measure from now on.
void ResetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Plays one series of `games` games at speed 1 in a fresh folder; the keys run
// out at the final question. Learning on: each player uses and saves its
// learning file, which starts with kLearningFileRecords records.
GameState PlaySeries(int64_t games, bool learning) {
  testing::TempFolder folder("noughts-bench");
  if (learning) {
    WriteFile(folder.path() / kXStoreFileName, LearningFileBytes('X', kLearningFileRecords));
    WriteFile(folder.path() / kOStoreFileName, LearningFileBytes('O', kLearningFileRecords));
  }
  ScriptedFrontend frontend;
  Platform platform(frontend, folder.path());
  Game game(platform);
  // Title, game count, play speed, computer against computer.
  for (const std::string& line :
       {std::string(), std::to_string(games), std::string("1"), std::string("2")}) {
    frontend.Type(line);
  }
  // O's learning, O's saving, X's learning, X's saving, O's tactics, X's tactics.
  const char* yesOrNo = learning ? "Y" : "N";
  for (const char* answer : {yesOrNo, yesOrNo, yesOrNo, yesOrNo, "Y", "Y"}) frontend.Type(answer);
  try {
    game.MainProgram();
  } catch (const ProgramStop&) {
  }
  return game.state();
}

bool AddsUp(const GameState& result, int64_t games) {
  return result.gamesPlayed == games &&
         result.xWins + result.oWins + result.draws == result.gamesPlayed;
}

// A series of range(0) games against one of a tenth as many: games per second,
// and the ratio of their peak memories, which must stay flat.
void BM_ComputerSeries(benchmark::State& bench) {
  const int64_t games = bench.range(0);
  const bool learning = bench.range(1) != 0;
  double seconds = 0;
  long shortPeak = 0;
  long longPeak = 0;
  PlaySeries(games / 10, learning);  // the heap takes its shape
  for (auto _ : bench) {
    ResetPeakMemory();
    bool addsUp = AddsUp(PlaySeries(games / 10, learning), games / 10);
    shortPeak = PeakMemoryKib();
    ResetPeakMemory();
    GameState result;
    double time = SecondsOf([&] { result = PlaySeries(games, learning); });
    longPeak = PeakMemoryKib();
    if (!addsUp || !AddsUp(result, games)) bench.SkipWithError("a series did not add up");
    seconds += time;
    bench.SetIterationTime(time);
  }
  bench.counters["games_per_second"] = static_cast<double>(games * bench.iterations()) / seconds;
  bench.counters["peak_kib"] = static_cast<double>(longPeak);
  bench.counters["peak_growth_kib"] = static_cast<double>(longPeak - shortPeak);
  bench.counters[kRatioCounter] = static_cast<double>(longPeak) / static_cast<double>(shortPeak);
  bench.counters[kGoalMaxCounter] = 1.05;
}
BENCHMARK(BM_ComputerSeries)
    ->ArgNames({"games", "learning"})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace noughts::bench
