#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The set-up reads what is installed from dpkg's status file and runs no package tool when
# nothing is missing. Package tools are replaced by stand-ins on PATH that log each call.
set -euo pipefail
source "$(dirname "$0")/../../scripts/deps.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in apt apt-get apt-cache dpkg dpkg-query sudo; do
  printf '#!/bin/sh\necho %s "$@" >>"%s"\n' "$tool" "$work/calls" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
PATH="$work/bin:$PATH"
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# A status file as dpkg writes it: only "installed" in the status's third word counts.
cat >"$work/status" <<'STATUS'
Package: kept
Status: install ok installed
Architecture: amd64

Package: removed
Status: deinstall ok config-files
Architecture: amd64

Package: held
Status: hold ok installed
Architecture: amd64

Package: broken
Status: install reinstreq half-installed
Architecture: amd64
STATUS
quillon_dpkg_status=$work/status
missing=$(quillon_missing_packages kept removed held broken virtual | tr '\n' ' ')
[ "$missing" = "removed broken virtual " ] || fail "missing packages: '$missing'"

installed() {
  local p
  for p in "$@"; do
    printf 'Package: %s\nStatus: install ok installed\n\n' "$p"
  done
}

# Everything installed: no package tool at all.
installed "${quillon_packages[@]}" >"$work/status"
rm -f "$work/calls"
quillon_install_deps >"$work/out"
[ ! -e "$work/calls" ] || fail "package tools ran with everything installed: $(cat "$work/calls")"

# One missing: only that one is installed.
installed "${quillon_packages[@]/xauth/}" >"$work/fewer"
quillon_dpkg_status=$work/fewer
quillon_install_deps >"$work/out"
grep -qx "apt-get install -y -qq --no-install-recommends xauth" "$work/calls" || fail "xauth was not installed: $(cat "$work/calls" 2>/dev/null)"

# No status file (not a Debian system): everything counts as missing.
quillon_dpkg_status=$work/none
[ "$(quillon_missing_packages a b | wc -l)" -eq 2 ] || fail "a missing status file hid missing packages"

[ $failures -eq 0 ] && echo "The set-up ran package tools only for what was missing."
exit $((failures > 0))
