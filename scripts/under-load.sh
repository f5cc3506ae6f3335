#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command while the machine is busy: twice as many spinning processes as cores, and a
# few writers that write files and sync them to the disk. For checking that the suite does
# not depend on a quiet machine:
#   scripts/under-load.sh ./test.sh
# QUILLON_LOAD_SPINNERS and QUILLON_LOAD_WRITERS change the counts. Exits as the command did.
set -uo pipefail
spinners=${QUILLON_LOAD_SPINNERS:-$((2 * $(nproc)))}
writers=${QUILLON_LOAD_WRITERS:-4}
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGUMENTS]" >&2; exit 2; }

scratch=$(mktemp -d)
load=()
stop_load() {
  [ ${#load[@]} -gt 0 ] && kill "${load[@]}" 2>/dev/null
  wait "${load[@]}" 2>/dev/null
  rm -rf "$scratch"
}
trap stop_load EXIT
trap 'exit 130' INT TERM

for ((i = 0; i < spinners; i++)); do
  (while :; do :; done) &
  load+=($!)
done
for ((i = 0; i < writers; i++)); do
  # Each round's dd finishes before the writer looks at a signal, so none outlives the run.
  (while :; do dd if=/dev/zero of="$scratch/w$i" bs=64k count=256 conv=fsync status=none; done) &
  load+=($!)
done
echo "Load: $spinners spinning processes, $writers writers syncing 16 MB files; running $*" >&2
"$@"
status=$?
echo "Load ends; the command exited with $status." >&2
exit $status
