#!/usr/bin/env bash
# The library on ARM, and Android's library built on Linux:
# - cross-builds the sim and the GL-free suites (engine, the sim's contract, title, case
#   select, cases) for arm64 and armhf and runs them under qemu-user, on the native build's
#   pack;
# - builds the Android flavour (libcasebook.so with the selection the NDK build makes, here on
#   Debian's host liblog and a stand-in asset manager over an APK's zip entries), checks its
#   exports and its 16 KB pages, and plays it in a JVM from an APK that aapt packs.
# Usage: scripts/arm-test.sh [NATIVE_BUILD_DIR]  (default build: its pack and its JVM host jars)
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/arm-setup.sh

native=$PWD/${1:-build}
pack=$native/assets-pack
jobs=$(nproc)
if [[ ! -d $pack ]]; then
  echo "arm-test: no pack in $pack: build $native first" >&2
  exit 2
fi

# Seeded random play through every case, written by the native soak, replayed on each ARM
# build: the dumps must be the same to the byte as the native sim's (float rounding, char
# signedness and integer widths all show in them). Shots are left out: the ARM builds draw none.
replays=$native/arm-replays
rm -rf "$replays"
mkdir -p "$replays/scripts"
"$native/tests/soak/soak-tests" --seeds 0-19 --steps 150 --keep "$replays/scripts" >/dev/null
for script in "$replays"/scripts/seed-*.sim; do
  name=$(basename "$script" .sim)
  grep -v '^shot ' "$script" >"$replays/$name.sim"
  "$native/hosts/sim/casebook-sim" --assets "$pack" "$replays/$name.sim" >"$replays/$name.native.txt"
done

targets=(casebook-sim engine-tests sim-tests title-tests case-select-tests cases-tests)
suites=(tests/engine/engine-tests tests/sim/sim-tests tests/title/title-tests
  tests/case_select/case-select-tests tests/cases/cases-tests)
# The back key at every step of every case and of the jigsaws and the camera is played by the
# native builds only: under the emulator those tables take minutes.
cases_filter='-StandardCases/BackKeyEverywhere.*:Paths/JigsawBackKey.*:Paths/CaseNineBackKey.*'

# Runs one suite under the emulator into a log; prints the log when it fails.
run_suite() {
  local emulator=$1 binary=$2 log=$3
  shift 3
  if "$emulator" "$binary" "$@" >"$log" 2>&1; then
    echo "ok   ${binary#"$PWD"/}: $(grep -E '^\[  PASSED  \]' "$log")"
  else
    cat "$log"
    echo "FAIL ${binary#"$PWD"/}"
    return 1
  fi
}

# The presets (CMakePresets.json) build at -O2: at -O3 gcc 12 warns of overlapping copies in
# libstdc++'s string concatenation that are not there.
for arch in arm64 armhf; do
  dir=$PWD/build-$arch
  emulator=qemu-aarch64
  [[ $arch == armhf ]] && emulator=qemu-arm
  echo "== $arch: build"
  cmake --preset "$arch" -DCASEBOOK_ASSET_PACK="$pack" >/dev/null
  cmake --build --preset "$arch" -j "$jobs" --target "${targets[@]}"
  echo "== $arch: tests under $emulator"
  pids=()
  for suite in "${suites[@]}"; do
    args=()
    [[ $suite == */cases-tests ]] && args=(--gtest_filter="$cases_filter")
    run_suite "$emulator" "$dir/$suite" "$dir/$(basename "$suite").log" "${args[@]}" &
    pids+=($!)
  done
  failed=0
  for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
  done
  for script in "$replays"/seed-*.sim; do
    name=$(basename "$script" .sim)
    "$emulator" "$dir/hosts/sim/casebook-sim" --assets "$pack" "$script" >"$replays/$name.$arch.txt"
    if ! cmp -s "$replays/$name.native.txt" "$replays/$name.$arch.txt"; then
      echo "FAIL $arch: $script gives other dumps than natively ($replays/$name.$arch.txt)"
      failed=1
    fi
  done
  echo "replays: the native dumps of $(ls "$replays"/seed-*.sim | wc -l) soak scripts checked"
  if ((failed)); then
    echo "arm-test: $arch: a suite failed" >&2
    exit 1
  fi
done

echo "== Android flavour: build"
android=$PWD/build-android
cmake --preset android-flavour >/dev/null
cmake --build --preset android-flavour -j "$jobs"
library=$android/libcasebook.so

echo "== Android flavour: exports, pages, and case select opened from an APK in a JVM"
jars=$native/hosts/jvm/casebook-jvmhost.jar:$native/hosts/jvm/casebook-host.jar
java -cp "$native/hosts/jvm/casebook-jvmhost.jar:$native/tests/jvm/casebook-jvmtest.jar" \
  org.casebook.jvmtest.ExportCheck nm "$library"
if readelf -lW "$library" | awk '$1 == "LOAD" && $NF != "0x4000" { bad = 1 } END { exit !bad }'; then
  echo "arm-test: $library has a segment not aligned to 16 KB pages" >&2
  readelf -lW "$library" >&2
  exit 1
fi
apk_dir=$android/apk
mkdir -p "$apk_dir"
printf '%s\n' '<manifest xmlns:android="http://schemas.android.com/apk/res/android" package="org.casebook.app"/>' \
  >"$apk_dir/AndroidManifest.xml"
aapt package -f -M "$apk_dir/AndroidManifest.xml" -A "$pack" -F "$apk_dir/casebook.apk" >/dev/null
# On a 1280 x 720 surface the Play button is at (870, 417); its touch is logged through liblog
# (whose host build writes to standard error) with the game's tag.
out=$(java -Xcheck:jni -cp "$jars" org.casebook.jvmhost.Driver "$library" \
  assetmanager "$apk_dir/casebook.apk" surface 1280 720 frames 3 \
  tap 870 417 frames 3 calls displayInterstitial back frames 3 running back frames 3 ended 2>&1)
echo "$out" | tail -3
if ! grep -q '^driver: ok' <<<"$out" || grep -qE 'WARNING in native method|warning:' <<<"$out" ||
  ! grep -qE '^casebook I .*x=696\.0+,y=323' <<<"$out"; then
  echo "$out"
  echo "arm-test: the Android flavour did not play from the APK as it should" >&2
  exit 1
fi
echo "== ARM and Android flavour: ok"
