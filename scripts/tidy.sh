#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy with the checks of .clang-tidy over our sources, compiled as the build
# compiles them (its compile_commands.json):
#   scripts/tidy.sh [BUILD_DIR]     (build/release unless told)
# Every finding fails it. QUILLON_BUILD_JOBS sets the parallel runs (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
database=$build/compile_commands.json
[ -f "$database" ] || { echo "no $database: build the release preset first" >&2; exit 2; }
root=$PWD

# The layers, the command-line tool, the benchmarks and every folder of the tests.
checked=(core report store support portfolio translation ui editors viewer charts windows main cli bench)
for folder in tests/*/; do
  checked+=("${folder%/}")
done

# The files the build compiles in those folders: Qt's generated files lie in the build
# folder, and a file the build does not compile has no flags to check it with.
mapfile -d '' files < <(python3 - "$database" "$root" "${checked[@]}" <<'PYTHON'
import json
import sys

database, root, *folders = sys.argv[1:]
prefixes = tuple(f"{root}/{folder}/" for folder in folders)
with open(database) as commands:
    files = sorted({entry["file"] for entry in json.load(commands)
                    if entry["file"].startswith(prefixes)})
sys.stdout.write("".join(f"{file}\0" for file in files))
PYTHON
)
[ ${#files[@]} -gt 0 ] || { echo "no sources of $root in $database" >&2; exit 2; }

# Findings in our own headers count too.
escaped_root=$(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$root")
header_filter="^$escaped_root/($(IFS='|'; echo "${checked[*]}"))/"

# The build's warning flags are the compiler's business: here they are not made errors. Of
# clang's own chatter only the count of warnings hidden in headers not ours is dropped.
status=0
printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "${QUILLON_BUILD_JOBS:-$(nproc)}" clang-tidy -p "$build" --quiet \
    --header-filter="$header_filter" --extra-arg=-Wno-error 2>&1 |
  { grep -Ev '^[0-9]+ warnings? generated\.$' || true; } || status=$?
if [ $status -ne 0 ]; then
  echo "clang-tidy: findings above (the checks are in .clang-tidy)" >&2
  exit 1
fi
echo "clang-tidy: ${#files[@]} files, no findings"
