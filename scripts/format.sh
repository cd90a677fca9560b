#!/usr/bin/env bash
# Formats every C++ source of the project (tracked, or new and not ignored) with the
# repository's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' | xargs -0 clang-format -i
