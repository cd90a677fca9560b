#!/usr/bin/env bash
# Installs what is missing, builds, and opens the game in a desktop window.
# Extra arguments go to the game (e.g. --size 1280 720, --assets DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh >&2
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" >&2

if [[ -x build/hosts/desktop/casebook ]]; then
  exec build/hosts/desktop/casebook "$@"
fi
# Without the desktop host: play a short demo through the headless simulator.
exec build/hosts/sim/casebook-sim scripts/demo.sim
