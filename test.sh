#!/usr/bin/env bash
# Builds and runs the whole test suite twice: optimised, then under ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
quillon_install_deps

for preset in release asan; do
  echo "=== $preset ==="
  quillon_build "$preset"
  ctest --preset "$preset"
done
