#!/usr/bin/env bash
# Builds the optimised program and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
quillon_install_deps
quillon_build release

bin=build/release
if [ -x "$bin/quillon" ]; then
  exec "$bin/quillon"
elif [ -x "$bin/quillon-cli" ]; then
  exec "$bin/quillon-cli" --help
else
  echo "Built; the program itself is not there yet."
fi
