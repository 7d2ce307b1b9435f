#!/usr/bin/env bash
# Installs, builds and starts the game in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target noughts
exec ./build/noughts
