// Figures as ratios against a baseline measured in the same run: each
// benchmark times its subject and its baseline alternately, so that both see
// the same machine, and reports the subject's time with the ratio and its goal.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>

namespace noughts::bench {

// Counter names the goal summary (bench_main.cc) looks for.
inline constexpr const char* kRatioCounter = "ratio";
inline constexpr const char* kGoalMaxCounter = "goal_max";
inline constexpr const char* kGoalMinCounter = "goal_min";

// The range the ratio must fall in.
struct Goal {
  double maxRatio = std::numeric_limits<double>::infinity();
  double minRatio = 0;
};

template <typename Work>
double SecondsOf(Work&& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times subject and baseline once per iteration. The iteration time is the
// subject's (register the benchmark with UseManualTime()). The ratio compares
// the cost per unit of work, where the subject does `subjectScale` times the
// baseline's work (1 for the same work). Counters: the baseline's mean time,
// the ratio and its goal. Returns the subject's mean seconds.
template <typename Subject, typename Baseline>
double TimeAgainstBaseline(benchmark::State& bench, Subject subject, Baseline baseline, Goal goal,
                           double subjectScale = 1) {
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
  bench.counters[kRatioCounter] = subjectSeconds / (baselineSeconds * subjectScale);
  bench.counters[kGoalMaxCounter] = goal.maxRatio;
  if (goal.minRatio > 0) bench.counters[kGoalMinCounter] = goal.minRatio;
  return subjectSeconds / static_cast<double>(bench.iterations());
}

}  // namespace noughts::bench
