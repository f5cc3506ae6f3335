#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quillon-cli's bash completion as bash runs it: the words offered after what is typed so far,
# the title keys of the portfolio named on the line among them.
# Usage: completion_test.sh COMPLETION QUILLON_CLI EXAMPLE_PORTFOLIO
set -uo pipefail
completion=$(realpath "$1") tool=$(realpath "$2") example=$3
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/bin"
ln -s "$tool" "$folder/bin/quillon-cli"
cp "$example" "$folder/Example.tvq"
touch "$folder/amort.txt"
cd "$folder"
PATH="$folder/bin:$PATH"
# shellcheck source=/dev/null
source "$completion"

status=0
# offered WORDS...: completes the words given, the last being the one typed so far, and
# compares the candidates (one per line, sorted) with what is expected.
offered() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _quillon_cli
  printf '%s\n' "${COMPREPLY[@]}" | sort
}
expect() {
  local expected=$1
  shift
  local got
  got=$(offered "$@")
  if [ "$got" != "$expected" ]; then
    echo "after: $*"
    echo "expected:"; echo "$expected"
    echo "offered:"; echo "$got"
    status=1
  fi
}

expect $'amortize' quillon-cli am
expect $'--help\n--version' quillon-cli --
expect $'calc\ncompare' quillon-cli help c
expect $'--first\n--floor\n--format' quillon-cli amortize --f
expect $'csv\njson\ntext' quillon-cli amortize --format ''
expect $'Example.tvq' quillon-cli list Ex
expect $'Example.tvq' quillon-cli calc --portfolio Ex
expect $'amort.txt' quillon-cli amortize --output am
# The title keys are those `quillon-cli list` prints, quoted for the shell.
keys=$(quillon-cli list Example.tvq | while IFS= read -r key; do printf '%q\n' "$key"; done | sort)
expect "$keys" quillon-cli calc --portfolio Example.tvq --loan ''
expect "$(printf '%q' '30-year fixed, 3 bedroom house (6.75)')" \
  quillon-cli amortize --portfolio=Example.tvq --loan '"30'
# No portfolio named yet: nothing to offer.
expect '' quillon-cli calc --loan ''
exit $status
