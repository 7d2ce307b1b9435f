// Long computer-vs-computer series through the scripted platform: the time per
// game, and that neither the stack nor the memory grows with the games played.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/scripted_frontend.h"
#include "shell/game.h"

namespace noughts {
namespace {

long MaxResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Runs one series of `games` games; the keys run out at the final question.
GameState RunSeries(int64_t games, const char* useLearning) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "noughts-bench";
  std::filesystem::create_directories(folder);
  ScriptedFrontend frontend;
  Platform platform(frontend, folder);
  Game game(platform);
  for (const std::string& line :
       {std::string(), std::to_string(games), std::string("1"), std::string("2")}) {
    frontend.Type(line);
  }
  // O's learning, O's saving, X's learning, X's saving, O's tactics, X's tactics.
  for (const char* answer : {useLearning, "N", useLearning, "N", "Y", "Y"}) frontend.Type(answer);
  try {
    game.MainProgram();
  } catch (const ProgramStop&) {
  }
  return game.state();
}

void BM_ComputerSeries(benchmark::State& bench) {
  const int64_t games = bench.range(0);
  const char* useLearning = bench.range(1) ? "Y" : "N";
  long rssBefore = MaxResidentKilobytes();
  for (auto _ : bench) {
    GameState result = RunSeries(games, useLearning);
    if (result.gamesPlayed != games ||
        result.xWins + result.oWins + result.draws != result.gamesPlayed) {
      bench.SkipWithError("the series did not add up");
      return;
    }
  }
  bench.counters["games_per_second"] = benchmark::Counter(
      static_cast<double>(games * bench.iterations()), benchmark::Counter::kIsRate);
  bench.counters["max_rss_growth_kb"] = static_cast<double>(MaxResidentKilobytes() - rssBefore);
}
BENCHMARK(BM_ComputerSeries)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace noughts
