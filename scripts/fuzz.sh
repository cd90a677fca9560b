#!/usr/bin/env bash
# Builds the fuzzers with clang under AddressSanitizer and UndefinedBehaviorSanitizer and runs
# each for SECONDS (default 600) on its corpus, seeded from the generated pack and from the
# inputs in fuzz/regressions/ that once found a fault. A fault stops the run with the fuzzer's
# report and the input that found it.
#   scripts/fuzz.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
dir=${2:-build-fuzz}
jobs=$(nproc)

cmake --preset fuzz -B "$dir" >/dev/null
cmake --build "$dir" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$dir/fuzz-crashes"
for target in png:png-fuzz particles:particle-fuzz script:sim-script-fuzz font:font-fuzz; do
  corpus=${target%%:*}
  program=${target#*:}
  log="$dir/fuzz-crashes/$program.log"
  echo "== $program for ${seconds} s on $dir/fuzz-corpus/$corpus"
  set +e
  "$dir/fuzz/$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$dir/fuzz-crashes/$program-" \
    "$dir/fuzz-corpus/$corpus" $(ls -d "fuzz/regressions/$corpus" 2>/dev/null) >"$log" 2>&1
  status=$?
  set -e
  grep -E "^(Done|stat::number_of_executed_units|stat::peak_rss_mb|INFO: seed corpus)" "$log" || true
  if ((status != 0)); then
    tail -n 60 "$log" >&2
    echo "fuzz: $program found a fault (status $status); the input is in $dir/fuzz-crashes" >&2
    exit 1
  fi
done
