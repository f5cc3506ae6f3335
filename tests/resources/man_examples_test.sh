#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every example of quillon-cli's manual page runs as printed, against the example portfolio
# the package ships, and prints something.
# Usage: man_examples_test.sh PAGE QUILLON_CLI EXAMPLE_PORTFOLIO
set -euo pipefail
page=$1 tool=$2 example=$3
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/bin"
ln -s "$(realpath "$tool")" "$folder/bin/quillon-cli"
cp "$example" "$folder/Example.tvq"

# The lines between .nf and .fi of the EXAMPLES section, with roff's minus signs as typed.
mapfile -t examples < <(awk '/^\.SH EXAMPLES/ { in_section = 1; next }
  /^\.SH / { in_section = 0 }
  in_section && /^\.nf/ { in_block = 1; next }
  in_section && /^\.fi/ { in_block = 0 }
  in_section && in_block' "$page" | sed 's/\\-/-/g')
[ ${#examples[@]} -gt 0 ] || { echo "$page has no examples"; exit 1; }

status=0
for example in "${examples[@]}"; do
  case "$example" in
    quillon-cli\ *) ;;
    *) echo "not a quillon-cli command: $example"; status=1; continue ;;
  esac
  if ! output=$(cd "$folder" && PATH="$folder/bin:$PATH" bash -c "$example" 2>&1); then
    echo "failed: $example"
    echo "$output"
    status=1
  elif [ -z "$output" ]; then
    echo "printed nothing: $example"
    status=1
  fi
done
exit $status
