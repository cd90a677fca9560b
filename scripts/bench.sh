#!/usr/bin/env bash
# Installs what is missing, builds a Release tree and prints the engine's seven limits: each
# ratio measured in one run, with its goal and whether it is met. Numbers given as arguments
# (1 to 7) measure only those ratios.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh >&2
cmake --preset release >/dev/null
cmake --build build-release -j "$(nproc)" --target casebook-bench >&2
exec build-release/bench/limits/casebook-bench "$@"
