// The pause between moves against an empty counting loop with a volatile
// counter, and against itself over ten times the passes: every pass must
// really run.
#include <benchmark/benchmark.h>

#include "against_baseline.h"
#include "platform/scripted_frontend.h"
#include "shell/game.h"
#include "support/temp_folder.h"

namespace noughts::bench {
namespace {

constexpr int64_t kPasses = 10'000'000;

class SpeedDelaySetup {
 public:
  void Pause(int64_t passes) {
    state_.playSpeed = passes;
    SpeedDelay(state_, platform_);
    benchmark::DoNotOptimize(state_.delayCounter);
  }

 private:
  testing::TempFolder folder_{"noughts-bench"};
  ScriptedFrontend frontend_;
  Platform platform_{frontend_, folder_.path()};
  GameState state_;
};

void EmptyCountingLoop(int64_t passes) {
  volatile int64_t counter = 1;
  while (counter <= passes) counter = counter + 1;
}

void BM_SpeedDelay(benchmark::State& bench) {
  SpeedDelaySetup setup;
  double seconds = TimeAgainstBaseline(
      bench, [&] { setup.Pause(kPasses); }, [] { EmptyCountingLoop(kPasses); },
      Goal{.maxRatio = 2.0});
  bench.counters["ns_per_pass"] = seconds * 1e9 / static_cast<double>(kPasses);
}
BENCHMARK(BM_SpeedDelay)->UseManualTime()->Unit(benchmark::kMillisecond);

// Ten times the passes take ten times as long: no pass is folded away.
void BM_SpeedDelayNotFolded(benchmark::State& bench) {
  SpeedDelaySetup setup;
  TimeAgainstBaseline(
      bench, [&] { setup.Pause(10 * kPasses); }, [&] { setup.Pause(kPasses); },
      Goal{.maxRatio = 1.5, .minRatio = 0.67}, 10);
}
BENCHMARK(BM_SpeedDelayNotFolded)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace noughts::bench
