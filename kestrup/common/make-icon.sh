#!/usr/bin/env bash
# Draws scorvale.ico (16 to 256 pixels) after trelmo/app/linux/scorvale.svg
# with ImageMagick, which here has no SVG reader. Run it after changing the
# picture; the icon file is kept in the repository.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# The SVG's 64-unit drawing at four times its size.
convert -size 256x256 xc:none \
  -fill '#2e7d32' -draw 'roundrectangle 8,8 247,247 40,40' \
  -fill '#66bb6a' -draw "path 'M 32,200 Q 128,160 224,200 L 224,232 L 32,232 Z'" \
  -stroke '#f5f5f5' -strokewidth 12 -draw 'line 136,48 136,188' \
  -stroke none -fill '#e53935' -draw 'polygon 140,48 208,72 140,96' \
  -fill white -stroke '#9e9e9e' -strokewidth 4 -draw 'circle 80,176 100,176' \
  png32:"$tmp/256.png"
sizes=()
for s in 16 24 32 48 64; do
  convert "$tmp/256.png" -filter Lanczos -resize "${s}x${s}" png32:"$tmp/$s.png"
  sizes+=("$tmp/$s.png")
done
convert "${sizes[@]}" "$tmp/256.png" "$here/scorvale.ico"
