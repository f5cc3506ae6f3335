#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Kills a saving program many times (1,000 unless told) and prints what the kills hit:
#   scripts/crash-kills.sh [KILLS]
# The store's crash test of the release build, run with that many kills; not part of ./test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
kills=${1:-1000}
quillon_build release store_tests >/dev/null
QUILLON_CRASH_KILLS=$kills build/release/store_tests \
  --gtest_filter='StoreCrashTest.*' --gtest_brief=1 | sed -n 's/^\[ crashes  \] //p;/Failure/,+3p'
exit "${PIPESTATUS[0]}"
