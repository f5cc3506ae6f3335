#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The portfolio type's shared-mime-info XML is well-formed, and the MIME database tool builds a
# database from it without a complaint.
# Usage: mime_xml_test.sh MIME_XML
set -euo pipefail
source "$(dirname "$0")/require_tool.sh"
xml=$1
require_tool xmllint libxml2-utils
xmllint --noout "$xml"
require_tool update-mime-database shared-mime-info
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/mime/packages"
cp "$xml" "$data/mime/packages/"
complaints=$(XDG_DATA_HOME=$data update-mime-database "$data/mime" 2>&1)
if [ -n "$complaints" ]; then
  echo "$complaints"
  exit 1
fi
grep -q '^application/x-quillon-portfolio$' "$data/mime/types" ||
  { echo "the type is not in the database built from $xml"; exit 1; }
