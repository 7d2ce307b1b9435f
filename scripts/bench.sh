#!/usr/bin/env bash
# Installs, builds the benchmarks in Release and runs them. Every figure that
# has a goal is listed at the end as a ratio against a baseline measured in
# the same run; the exit code is 1 when one missed its goal. Arguments go to
# the benchmark program (for instance --benchmark_filter=Series).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target noughts_bench
./build/noughts_bench --benchmark_counters_tabular=true "$@"
