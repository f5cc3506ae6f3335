#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the format, builds and runs the whole test suite twice: optimised (with clang-tidy over
# the sources), then under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
quillon_install_deps

# Every machine formats alike: the sources must be as clang-format leaves them.
echo "=== format ==="
find . \( -path ./build -o -path ./workdir -o -path './.*' \) -prune -o \
  \( -name '*.cpp' -o -name '*.hpp' \) -print0 | xargs -0 clang-format --dry-run --Werror

for preset in release asan; do
  echo "=== $preset ==="
  quillon_build "$preset"
  if [ "$preset" = release ]; then
    # clang-tidy reads how each file is compiled from the release build.
    echo "=== tidy ==="
    scripts/tidy.sh build/release
  fi
  ctest --preset "$preset"
done
