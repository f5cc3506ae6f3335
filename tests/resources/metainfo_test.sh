#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The software centres' description is valid AppStream, pedantic hints included, and names the
# project's version as its release.
# Usage: metainfo_test.sh METAINFO_FILE VERSION
set -euo pipefail
source "$(dirname "$0")/require_tool.sh"
metainfo=$1 version=$2
grep -q "<release version=\"$version\"" "$metainfo" ||
  { echo "$metainfo: no release $version"; exit 1; }
require_tool appstreamcli appstream
appstreamcli validate --no-net --pedantic --explain "$metainfo"
