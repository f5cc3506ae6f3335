#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every package the set-up installs is a real package the package lists offer. A virtual name
# (one that other packages only provide) is never found installed, so the set-up would run
# apt-get on every start.
set -euo pipefail
source "$(dirname "$0")/../../scripts/deps.sh"

if ! command -v apt-cache >/dev/null || ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
  echo "Skipped: this machine has no package lists (run apt-get update), so the package names" \
    "cannot be checked."
  exit 77
fi

# The names that have a candidate from a package list (not just from what is installed).
installable=$(apt-cache policy "${quillon_packages[@]}" | awk '
  /^[^ ].*:$/ { package = substr($0, 1, length($0) - 1); candidate = 0 }
  /^  Candidate: / { candidate = ($2 != "(none)") }
  /^        [0-9]+ / && $2 != "/var/lib/dpkg/status" && candidate { print package }
' | sort -u)

status=0
for p in "${quillon_packages[@]}"; do
  if ! grep -qx -- "$p" <<<"$installable"; then
    echo "scripts/deps.sh lists $p, which no package list offers as a package of its own"
    status=1
  fi
done
[ $status -eq 0 ] && echo "All ${#quillon_packages[@]} packages are installable."
exit $status
