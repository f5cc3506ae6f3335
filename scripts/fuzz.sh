#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the fuzz targets: scripts/fuzz.sh TARGET SECONDS [libFuzzer options...], where TARGET is
# store, pictures, calculation, profiles or all (all runs them side by side, one process each).
# Installs clang and its libFuzzer runtime when missing, builds the whole fuzz preset (so that
# code the targets do not link still compiles with clang, warnings as errors; a failure stops
# the script) and starts each target on a working corpus in build/fuzz/corpus/TARGET, seeded from
# tests/fuzz/TARGET/corpus. Inputs that fail land in build/fuzz/findings/TARGET; minimise one
# with `build/fuzz/fuzz_TARGET -minimize_crash=1 -runs=100000 FILE` and keep it in
# tests/fuzz/TARGET/crashes/, where the test suite replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(store pictures calculation profiles)
usage() {
  echo "usage: scripts/fuzz.sh store|pictures|calculation|profiles|all SECONDS [libFuzzer options...]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
target=$1
seconds=$2
shift 2
[[ "$seconds" =~ ^[0-9]+$ ]] || usage
if [ "$target" = all ]; then
  chosen=("${targets[@]}")
elif [[ " ${targets[*]} " == *" $target "* ]]; then
  chosen=("$target")
else
  usage
fi

# Installs clang and its libFuzzer runtime when missing, as deps.sh does for the build.
install_fuzz_deps() {
  local missing
  mapfile -t missing < <(quillon_missing_packages clang libclang-rt-14-dev)
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

source scripts/deps.sh
quillon_install_deps
install_fuzz_deps
quillon_build fuzz

run_target() {
  local name=$1
  shift
  local corpus=build/fuzz/corpus/$name
  local findings=build/fuzz/findings/$name
  mkdir -p "$corpus" "$findings"
  # Every input a fuzz run finds interesting stays in the working corpus; the kept seeds and
  # the inputs that once failed start each run.
  "build/fuzz/fuzz_$name" "$corpus" "tests/fuzz/$name/corpus" "tests/fuzz/$name/crashes" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$@"
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"

if [ ${#chosen[@]} -eq 1 ]; then
  run_target "${chosen[0]}" "$@"
  exit
fi
mkdir -p build/fuzz/logs
pids=()
for name in "${chosen[@]}"; do
  run_target "$name" "$@" >"build/fuzz/logs/$name.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!chosen[@]}"; do
  wait "${pids[$i]}" || status=1
  echo "=== ${chosen[$i]} (build/fuzz/logs/${chosen[$i]}.log) ==="
  # The last progress line carries the executions, coverage (cov:, ft:) and corpus size.
  grep -E "^#[0-9]+" "build/fuzz/logs/${chosen[$i]}.log" | tail -n 1 || true
  grep -E "^stat::|^SUMMARY|^==[0-9]+==ERROR|Test unit written" "build/fuzz/logs/${chosen[$i]}.log" || true
done
exit $status
