#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates the program's images in images/ from the drawings in svg/.
# Run by hand after changing a drawing (the build only uses the committed images):
#   resources/make_images.sh
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
svg=$here/svg
out=$here/images
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# GIF keeps only on/off transparency. Edge pixels are blended onto the light grey of a
# desktop button and kept opaque when at least this much covered, so the icons look
# smooth on the buttons they are made for and carry no dark fringe.
button_grey='#efefef'
cover_threshold='35%'

# png SVG SIZE OUT: renders SVG to a SIZE x SIZE PNG with full alpha, free of time stamps.
png() {
  rsvg-convert -w "$2" -h "$2" "$1" -o "$work/render.png"
  convert "$work/render.png" -strip -define png:exclude-chunks=date,time "$3"
}

# gif SVG SIZE OUT: renders SVG and writes it as a GIF with one transparent colour.
gif() {
  rsvg-convert -w "$2" -h "$2" "$1" -o "$work/render.png"
  convert "$work/render.png" -background "$button_grey" -alpha remove -alpha off "$work/flat.png"
  convert "$work/render.png" -alpha extract -threshold "$cover_threshold" "$work/mask.png"
  convert "$work/flat.png" "$work/mask.png" -alpha off -compose CopyOpacity -composite \
    -strip "$3"
}

# ico OUT SVG:SIZE...: one ICO holding every listed size, each with full alpha. List the
# largest first: a plain image load takes the first frame, an icon load picks by size.
ico() {
  local target=$1 frames=() item
  shift
  for item in "$@"; do
    rsvg-convert -w "${item##*:}" -h "${item##*:}" "${item%:*}" -o "$work/frame-${item##*:}.png"
    frames+=("$work/frame-${item##*:}.png")
  done
  convert "${frames[@]}" -strip "$target"
}

# Main window buttons, 48 pixels.
gif "$svg/files_add_48.svg" 48 "$out/files_add_48.gif"
gif "$svg/files_write_48.svg" 48 "$out/files_write_48.gif"
gif "$svg/files_close_48.svg" 48 "$out/files_close_48.gif"
gif "$svg/files_save_48.svg" 48 "$out/files_save_48.gif"
gif "$svg/clock_info_48.svg" 48 "$out/clock_info_48.gif"
gif "$svg/folder_write_48.svg" 48 "$out/folder_write_48.gif"
gif "$svg/calc.svg" 48 "$out/calc.gif"

# Payment editor buttons, 32 pixels.
gif "$svg/calc_32.svg" 32 "$out/calc_32.gif"
ico "$out/SAVE_32.ICO" "$svg/save_32.svg:32" "$svg/save_32.svg:16"
ico "$out/UNDO_32.ICO" "$svg/undo_32.svg:32" "$svg/undo_32.svg:16"
gif "$svg/folder_help_32.svg" 32 "$out/folder_help_32.gif"

# Report viewer buttons, 32 pixels.
gif "$svg/printer_32.svg" 32 "$out/printer_32.gif"
gif "$svg/close_32.svg" 32 "$out/close_32.gif"

# Window icon: the application icon, with its own drawing for the smallest size.
ico "$out/book.ico" "$svg/quillon.svg:48" "$svg/quillon.svg:32" "$svg/book_16.svg:16"

# Start-up picture, 250 x 120.
rsvg-convert -w 250 -h 120 "$svg/splashcalc.svg" -o "$work/splash.png"
convert "$work/splash.png" -background white -alpha remove -alpha off -strip \
  -quality 92 "$out/splashcalc.jpg"

# Desktop icons (hicolor theme).
cp "$svg/quillon.svg" "$out/quillon.svg"
png "$svg/quillon.svg" 256 "$out/quillon-256.png"
png "$svg/quillon.svg" 48 "$out/quillon-48.png"

echo "images written to $out"
