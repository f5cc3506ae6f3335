#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop entry is valid, takes a file and claims the portfolio type.
# Usage: desktop_entry_test.sh DESKTOP_FILE
set -euo pipefail
source "$(dirname "$0")/require_tool.sh"
entry=$1
grep -qx 'Exec=quillon %f' "$entry" || { echo "$entry: Exec does not take a file"; exit 1; }
grep -qx 'MimeType=application/x-quillon-portfolio;' "$entry" ||
  { echo "$entry: MimeType does not name the portfolio type"; exit 1; }
require_tool desktop-file-validate desktop-file-utils
report=$(desktop-file-validate "$entry" 2>&1)
if [ -n "$report" ]; then
  echo "$report"
  exit 1
fi
