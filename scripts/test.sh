#!/usr/bin/env bash
# Installs, builds and runs every test. With --sanitize the build uses
# AddressSanitizer and UndefinedBehaviorSanitizer (in build-sanitize/).
# Without it, the fuzz targets are then also built with Clang and libFuzzer
# (in build-fuzz/) and each one runs briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
dir=build
flags=(-DCMAKE_BUILD_TYPE=Release)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DNOUGHTS_SANITIZE=ON)
fi
cmake -S . -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"

if [ "${1:-}" != "--sanitize" ]; then
  # Only the fuzz targets and the core they test are built here.
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DNOUGHTS_FUZZ=ON -DNOUGHTS_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j"$(nproc)" --target noughts_fuzz
  ctest --test-dir build-fuzz --output-on-failure -j"$(nproc)" -L '^fuzz$'
fi
