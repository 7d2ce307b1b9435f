// Figures as ratios against a baseline measured in the same run: each
// benchmark times its subject and its baseline alternately, so that both see
// the same machine, and reports the subject's time with the ratio and its goal.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace noughts::bench {

// Counter names the goal summary (bench_main.cc) looks for.
inline constexpr const char* kRatioCounter = "ratio";
inline constexpr const char* kGoalCounter = "goal_max";
inline constexpr const char* kGoalMinCounter = "goal_min";

template <typename Work>
double SecondsOf(Work&& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times subject and baseline once per iteration. The iteration time is the
// subject's (register the benchmark with UseManualTime()); counters: the
// baseline's mean time, the ratio subject/baseline and the goal it must meet.
template <typename Subject, typename Baseline>
void TimeAgainstBaseline(benchmark::State& bench, Subject subject, Baseline baseline,
                         double maxRatio) {
  double subjectSeconds = 0;
  double baselineSeconds = 0;
  for (auto _ : bench) {
    double seconds = SecondsOf(subject);
    baselineSeconds += SecondsOf(baseline);
    subjectSeconds += seconds;
    bench.SetIterationTime(seconds);
  }
  bench.counters["baseline_us"] =
      benchmark::Counter(baselineSeconds * 1e6, benchmark::Counter::kAvgIterations);
  bench.counters[kRatioCounter] = subjectSeconds / baselineSeconds;
  bench.counters[kGoalCounter] = maxRatio;
}

}  // namespace noughts::bench
