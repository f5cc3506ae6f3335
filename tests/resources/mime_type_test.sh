#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# With the portfolio type installed in a data folder of the test's own, the desktop types a
# portfolio as application/x-quillon-portfolio, also one renamed without its extension, and
# still types another SQLite database as one.
# Usage: mime_type_test.sh MIME_XML PORTFOLIO
set -euo pipefail
source "$(dirname "$0")/require_tool.sh"
xml=$1 portfolio=$2
require_tool update-mime-database shared-mime-info
require_tool xdg-mime xdg-utils
require_tool gio libglib2.0-bin
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/data/mime/packages"
cp "$xml" "$folder/data/mime/packages/"
export XDG_DATA_HOME=$folder/data XDG_DATA_DIRS=/usr/share
update-mime-database "$folder/data/mime"
cp "$portfolio" "$folder/Example.tvq"
cp "$portfolio" "$folder/renamed-portfolio"
# The header of a SQLite database without the portfolio's application id.
head -c 100 "$portfolio" | head -c 68 >"$folder/other.sqlite3"
printf '\0\0\0\0' >>"$folder/other.sqlite3"
tail -c +73 "$portfolio" >>"$folder/other.sqlite3"

status=0
expect() {
  local file=$1 type=$2 seen
  # As on a GNOME desktop, where xdg-mime asks GIO, which reads the MIME database.
  seen=$(XDG_CURRENT_DESKTOP=GNOME xdg-mime query filetype "$folder/$file")
  if [ "$seen" != "$type" ]; then
    echo "xdg-mime: $file is $seen, not $type"
    status=1
  fi
  seen=$(gio info -a standard::content-type "$folder/$file" | sed -n 's/.*standard::content-type: //p')
  if [ "$seen" != "$type" ]; then
    echo "gio: $file is $seen, not $type"
    status=1
  fi
}
expect Example.tvq application/x-quillon-portfolio
expect renamed-portfolio application/x-quillon-portfolio
expect other.sqlite3 application/vnd.sqlite3
icon=$(gio info -a standard::icon "$folder/Example.tvq" | sed -n 's/.*standard::icon: //p')
case "$icon" in
  quillon,*) ;;
  *) echo "gio: the portfolio's icon is not the program's: $icon"; status=1 ;;
esac
exit $status
