#!/usr/bin/env bash
# Builds the game as a web page and serves it on 127.0.0.1, printing its address.
#   ./scripts/web.sh [--port N]   build and serve (a free port unless one is given)
#   ./scripts/web.sh --build      build only
#   ./scripts/web.sh --test       build, then play it in headless Chromium against the sim
# Installs what is missing first. The page is build-web/hosts/web/casebook.html.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=serve
port=0
werror=OFF
while (($# > 0)); do
  case $1 in
    --build) mode=build ;;
    --test) mode=test werror=ON ;;
    --port)
      [[ $# -ge 2 && $2 =~ ^[0-9]+$ ]] || { echo "web.sh: --port needs a number" >&2; exit 2; }
      port=$2
      shift
      ;;
    -h | --help)
      sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'
      exit 0
      ;;
    *)
      echo "web.sh: unknown option '$1' (see --help)" >&2
      exit 2
      ;;
  esac
  shift
done

./scripts/setup.sh
./scripts/web-setup.sh
jobs=${JOBS:-$(nproc)}

# The asset pack (and, for the test, the sim) come from the native build.
if [[ ! -f build/CMakeCache.txt ]]; then
  cmake --preset normal -DCASEBOOK_WERROR=$werror >/dev/null
fi
native_targets=(casebook_assets_pack)
[[ $mode == test ]] && native_targets+=(casebook-sim)
cmake --build build -j "$jobs" --target "${native_targets[@]}"

# emscripten needs acorn from Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake --preset web -DCASEBOOK_WERROR=$werror >/dev/null
cmake --build --preset web -j "$jobs"
page=build-web/hosts/web
echo "web.sh: the page is $page/casebook.html ($(du -ch $page/casebook*.{html,js,wasm,data} | tail -n 1 | cut -f1) in all)"

case $mode in
  build) ;;
  test)
    # The browser suites, registered in the web build's CTest under the label `web`.
    ctest --preset web
    ;;
  serve) exec node hosts/web/serve.mjs "$page" "$port" ;;
esac
