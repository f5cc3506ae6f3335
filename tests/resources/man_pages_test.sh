#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages are formatted without a warning and name the project's version.
# Usage: man_pages_test.sh VERSION PAGE.gz...
set -euo pipefail
source "$(dirname "$0")/require_tool.sh"
version=$1
shift
require_tool man man-db
status=0
for page in "$@"; do
  zcat "$page" | head -1 | grep -q " $version\"" || { echo "$page: not version $version"; status=1; }
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$page:"
    echo "$warnings"
    status=1
  fi
done
exit $status
