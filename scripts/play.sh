#!/usr/bin/env bash
# Installs what playing needs, builds the desktop game and its asset pack, and opens the game
# in a window. Extra arguments go to the game (e.g. --size 1280 720, --assets DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${SDL_VIDEODRIVER:-} ]]; then
  cat >&2 << 'TEXT'
play.sh: no display to open the game's window on (neither DISPLAY nor WAYLAND_DISPLAY is set).
Run it in a desktop session, or inside a virtual X server with `xvfb-run -a ./scripts/play.sh`
(package xvfb), or set SDL_VIDEODRIVER=offscreen to run it without showing anything.
TEXT
  exit 1
fi

./scripts/setup.sh --play >&2
# Tests and benchmarks are left out of the configuration: their libraries may not be installed.
cmake --preset play >/dev/null
cmake --build build -j "$(nproc)" --target casebook casebook_assets_pack >&2

if [[ ! -x build/hosts/desktop/casebook ]]; then
  echo "play.sh: the desktop game was not built (it needs GL ES 2: package libgles-dev)" >&2
  exit 1
fi
exec build/hosts/desktop/casebook "$@"
