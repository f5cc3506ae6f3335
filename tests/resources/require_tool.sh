# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the desktop checks: ends the check as skipped (status 77) with a message when a
# tool it needs is not installed.
require_tool() {
  local tool=$1 package=$2
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (Debian package $package)"
    exit 77
  fi
}
