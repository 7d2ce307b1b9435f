// Runs the benchmarks, then lists every ratio against its goal; the exit code
// is 1 when a goal was missed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "against_baseline.h"

namespace noughts::bench {
namespace {

struct GoalResult {
  std::string name;
  double ratio;
  double goalMin;
  double goalMax;
  // Both bounds are inclusive; a NaN ratio fails both comparisons and so counts as missed.
  bool met() const { return ratio >= goalMin && ratio <= goalMax; }
};

// The console table as usual, keeping aside every run that carries a goal.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions the library also reports aggregates such as the mean and median; keeping
      // only the plain runs stops these from adding rows of their own.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      auto ratio = run.counters.find(kRatioCounter);
      if (ratio == run.counters.end()) continue;
      // A bound the run did not set stays open on its side: 0 below, 1e300 above.
      results_.push_back({run.benchmark_name(), ratio->second.value,
                          CounterOr(run, kGoalMinCounter, 0),
                          CounterOr(run, kGoalMaxCounter, 1e300)});
    }
  }

  // Prints the goals; returns true when all were met.
  bool PrintGoals() const {
    // 24 leaves room for the 21-character heading; a longer benchmark name widens the column for
    // all rows.
    int width = 24;
    for (const GoalResult& result : results_) {
      width = std::max(width, static_cast<int>(result.name.size()));
    }
    std::printf("\n%-*s %8s   %-14s\n", width, "Ratio to its baseline", "ratio", "goal");
    bool allMet = true;
    for (const GoalResult& result : results_) {
      char goal[32];
      // Limits 0.67 and 1.5 print as "0.67 .. 1.50", limits 0 and 2 as "<= 2.00".
      if (result.goalMin > 0) {
        std::snprintf(goal, sizeof goal, "%.2f .. %.2f", result.goalMin, result.goalMax);
      } else {
        std::snprintf(goal, sizeof goal, "<= %.2f", result.goalMax);
      }
      std::printf("%-*s %8.3f   %-14s %s\n", width, result.name.c_str(), result.ratio, goal,
                  result.met() ? "met" : "MISSED");
      // Goes on after a miss so that every row is printed; with no rows the result stays true.
      allMet = allMet && result.met();
    }
    return allMet;
  }

 private:
  static double CounterOr(const Run& run, const char* name, double otherwise) {
    auto it = run.counters.find(name);
    return it == run.counters.end() ? otherwise : it->second.value;
  }
  std::vector<GoalResult> results_;
};

}  // namespace
}  // namespace noughts::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has taken the flags it knows out of argv, so anything left is unknown and ends the
  // program before a benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  noughts::bench::GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.PrintGoals() ? 0 : 1;
}
