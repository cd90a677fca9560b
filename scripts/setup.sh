#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and plays with.
#   ./scripts/setup.sh          everything: the game, the tests, the fuzzers, the JVM host,
#                               and the ARM and Android builds (scripts/arm-setup.sh)
#   ./scripts/setup.sh --play   only what building and playing the desktop game needs
# Quick when everything is already in place.
set -euo pipefail

# The desktop game and its asset pack: compiler, CMake, SDL2 and its libraries, GL, the
# fonts the pack draws with, the MP3 encoder its sounds are made with and the font subsetter.
play_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libgles-dev libegl-dev libgl-dev
  libstb-dev libpugixml-dev nlohmann-json3-dev zlib1g-dev
  fonts-dejavu-core fonts-noto-color-emoji lame fonttools
)
# The tests, benchmarks, fuzzers, formatting check and the JVM host on top.
test_packages=(
  git clang-format xvfb xauth xdotool
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  openjdk-17-jdk-headless
)

packages=("${play_packages[@]}")
arm=0
case ${1:-} in
  --play) ;;
  "")
    packages+=("${test_packages[@]}")
    arm=1
    ;;
  *)
    echo "setup.sh: unknown option '$1' (--play or nothing)" >&2
    exit 2
    ;;
esac

"$(dirname "$0")/install-missing.sh" setup "${packages[@]}"

if ((arm)); then
  "$(dirname "$0")/arm-setup.sh"
fi
