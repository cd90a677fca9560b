#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build, then the
# GL-free suites cross-built for ARM under qemu-user and the Android flavour of the library,
# once under AddressSanitizer and UndefinedBehaviorSanitizer, and the web build in headless
# Chromium; then builds everything with clang and runs each fuzzer briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup.sh

jobs=$(nproc)

echo "== source format"
git ls-files -z "*.cpp" "*.h" | xargs -0 clang-format --dry-run --Werror

# Configures, builds and tests one preset of CMakePresets.json.
run_suite() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}

echo "== build and test"
run_suite normal

echo "== ARM (arm64, armhf) under qemu-user, and the Android flavour of the library"
./scripts/arm-test.sh build

echo "== build and test under address and undefined-behaviour sanitizers"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite sanitize

echo "== web build, played in headless Chromium against the sim"
./scripts/web.sh --test

echo "== build with clang, and each fuzzer for 20 s"
./scripts/fuzz.sh 20 build-fuzz
