#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the pictures the package ships of the program (resources/screenshots/) from the real
# program under a virtual screen, on the example portfolio in a folder of its own:
#   scripts/take-screenshots.sh [BUILD_DIR]      (build/release unless told)
# Needs Xvfb, openbox, xdotool and ImageMagick's import (Debian: xvfb openbox xdotool
# imagemagick).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
program=$build/quillon
[ -x "$program" ] || { echo "no $program: build the release preset first" >&2; exit 2; }
for tool in Xvfb openbox xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done

folder=$(mktemp -d)
display=:$((90 + RANDOM % 100))
cleanup() {
  kill "${pids[@]}" 2>/dev/null || true
  rm -rf "$folder"
}
pids=()
trap cleanup EXIT
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
# The screen exists once a client can ask it for its root window.
until xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)

QUILLON_WORKDIR=$folder/work XDG_CONFIG_HOME=$folder/config XDG_DATA_HOME=$folder/data \
  LANG=C.UTF-8 "$program" >/dev/null 2>&1 &
pids+=($!)
# The main window, once the splash has gone: its title names the portfolio.
window=$(xdotool search --sync --onlyvisible --name '^Quillon .*\.tvq\)$' | head -1)
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
# The window is drawn once the program has nothing left to do: wait until two pictures taken
# one after the other are the same.
mkdir -p resources/screenshots
previous=
while :; do
  import -window "$window" "$folder/shot.png"
  current=$(md5sum <"$folder/shot.png")
  [ "$current" = "$previous" ] && break
  previous=$current
done
cp "$folder/shot.png" resources/screenshots/main-window.png
echo "resources/screenshots/main-window.png"
