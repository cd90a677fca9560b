#!/usr/bin/env bash
# Installs what the web build and its browser test need: Debian's emscripten, chromium and brotli,
# the sources of pugixml and zlib (compiled into the page), and the test's npm packages
# (from the committed lock file; no browser is downloaded). Quick when all is in place.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten chromium python3 dpkg-dev brotli gzip)
# A node from elsewhere on PATH serves as well as Debian's.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi
./scripts/install-missing.sh web-setup "${packages[@]}"

# Debian's sources of pugixml and zlib, through a private source list made from the archive
# the system already uses, so the system's own lists stay as they are.
deps=.cache/web-deps
if ! compgen -G "$deps/pugixml-*/src/pugixml.cpp" >/dev/null ||
  ! compgen -G "$deps/zlib-*/inflate.c" >/dev/null; then
  echo "web-setup: fetching the sources of pugixml and zlib"
  archive=$({ cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null || true; } |
    grep -E '^URIs:|^deb ' | grep -v -- '-security' | head -n 1 | sed -E 's/^URIs:[[:space:]]*//; s/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?//; s/[[:space:]].*$//')
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  if [[ -z $archive || -z $suite ]]; then
    echo "web-setup: cannot tell which Debian archive this system uses" >&2
    exit 1
  fi
  apt_dir=$PWD/.cache/web-apt
  rm -rf "$apt_dir" "$deps"
  mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$deps"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$archive" "$suite" >"$apt_dir/sources/web-deps.sources"
  apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources"
    -o "Dir::State::Lists=$apt_dir/lists" -o APT::Sandbox::User=root)
  apt-get "${apt_options[@]}" update -qq
  (cd "$deps" && apt-get "${apt_options[@]}" source -qq pugixml zlib >/dev/null)
fi

# The browser test's packages, again whenever package.json names one that is not there.
if ! (cd tests/web && node -e 'const fs = require("fs");
  for (const d of Object.keys(require("./package.json").dependencies))
    if (!fs.existsSync(`node_modules/${d}/package.json`)) process.exit(1);'); then
  echo "web-setup: installing the browser test's npm packages"
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
