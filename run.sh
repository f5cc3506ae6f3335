#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the optimised program (the window, the command-line tool and the example portfolio;
# the tests and benchmarks are ./test.sh's) and starts it, working in workdir/ of this
# checkout: the first start finds a copy of the example portfolio there, and the portfolios
# you save by bare name stay there across rebuilds (the example is copied only when workdir/
# holds none).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
quillon_install_deps
quillon_build release quillon quillon-cli example_portfolio

export QUILLON_WORKDIR="${QUILLON_WORKDIR:-$PWD/workdir}"
program=build/release/quillon
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi
if command -v xvfb-run >/dev/null 2>&1; then
  echo "No display here (DISPLAY is not set): Quillon runs on a virtual screen that nobody sees."
  echo "To use it, run ./run.sh from a desktop session (or with ssh -X). Ctrl+C ends it."
  exec xvfb-run -a -s "-screen 0 1366x768x24" "$program"
fi
echo "No display here (DISPLAY is not set) and no xvfb-run to make a virtual one:"
echo "run ./run.sh from a desktop session to use Quillon."
