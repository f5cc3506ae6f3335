#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the program's figures at scale, each against the raw read of the same file in the same
# run (bench/scale_bench.cpp), as a table of medians:
#   scripts/scale-table.sh [BUILD_FOLDER]
# (QUILLON_CLI names another quillon-cli to run, such as one kept from an earlier build.)
# It writes portfolios of 10,000 and 100,000 loans (1.47 GB) under the temporary folder and
# removes them at the end; it needs about 2.5 GB there. The machine's load is printed with it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
[ -x "$build/scale_bench" ] || { echo "build $build/scale_bench first" >&2; exit 2; }
json=$(mktemp)
trap 'rm -f "$json"' EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
"$build/scale_bench" --benchmark_format=json --benchmark_out="$json" \
  --benchmark_out_format=json >/dev/null
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
python3 - "$json" "$load_before" "$load_after" "$(nproc)" <<'EOF'
import json, statistics, sys

runs = json.load(open(sys.argv[1]))["benchmarks"]

def figure(name, counter=None):
    rows = [r for r in runs if r["name"].startswith(name + "/") and r.get("run_type") == "iteration"]
    if not rows:
        raise SystemExit("missing benchmark " + name)
    if counter:
        return statistics.median(r[counter] for r in rows)
    # Manual time per iteration, in seconds (the unit is ms).
    return statistics.median(r["real_time"] for r in rows) / 1000.0

cat10 = figure("BM_RawReadLive/10000")
calcAll10 = figure("BM_CliCalcAll/10000")
cat100 = figure("BM_RawReadLive/100000")
catUnpurged = figure("BM_RawReadUnpurged/10000")
list10 = figure("BM_CliList/10000")
list100 = figure("BM_CliList/100000")
window10 = figure("BM_WindowStartLive/10000")
window100 = figure("BM_WindowStartLive/100000")
peak10 = figure("BM_WindowStartLive/10000", "MiB_peak")
peak100 = figure("BM_WindowStartLive/100000", "MiB_peak")
purge = figure("BM_OpenWithPurge/10000")
purgeWindow = figure("BM_WindowStartUnpurged/10000")
peakPurge = figure("BM_WindowStartUnpurged/10000", "MiB_peak")
mb10 = figure("BM_RawReadLive/10000", "MB")
mb100 = figure("BM_RawReadLive/100000", "MB")
mbUnpurged = figure("BM_RawReadUnpurged/10000", "MB")

def ms(s):
    return "%.0f ms" % (s * 1000)

rows = [
    ("list 100,000 loans (%.0f MB), whole process" % mb100,
     "%s = %.2fx the raw read (%s)" % (ms(list100), list100 / cat100, ms(cat100)), "<= 1.0x",
     list100 / cat100 <= 1.0),
    ("list 10,000 loans (%.0f MB)" % mb10,
     "%s = %.2fx (%s)" % (ms(list10), list10 / cat10, ms(cat10)), "<= 1.0x", list10 / cat10 <= 1.0),
    ("list: 100,000 against 10,000", "%.1fx" % (list100 / list10), "<= 11x",
     list100 / list10 <= 11),
    ("peak resident memory, window with 10,000 loans",
     "%.0f MiB (100,000: %.0f MiB; opening with purge: %.0f MiB)" % (peak10, peak100, peakPurge),
     "<= 80 MiB at every size", max(peak10, peak100, peakPurge) <= 80),
    ("open with purge, 10,000 live x 3 superseded (%.0f MB)" % mbUnpurged,
     "%.1fx the raw read (%s) in process (%s), %.1fx in the window (%s)" %
     (purge / catUnpurged, ms(catUnpurged), ms(purge), purgeWindow / catUnpurged, ms(purgeWindow)),
     "<= 10x", purge / catUnpurged <= 10 and purgeWindow / catUnpurged <= 10),
    ("calc --all, 10,000 loans, whole process on %s cores" % sys.argv[4],
     "%s = %.1fx the raw read" % (ms(calcAll10), calcAll10 / cat10), "<= 2x (100,000 loans)",
     calcAll10 / cat10 <= 2),
    ("window start to a filled list, 100,000 loans",
     "%s (10,000: %s)" % (ms(window100), ms(window10)), "<= 300 ms", window100 <= 0.3),
]
print("| measure | now | goal | met |")
print("|---|---|---|---|")
for measure, now, goal, met in rows:
    print("| %s | %s | %s | %s |" % (measure, now, goal, "yes" if met else "no"))
print()
print("Load average %s before, %s after, on %s cores." % (sys.argv[2], sys.argv[3], sys.argv[4]))
EOF
