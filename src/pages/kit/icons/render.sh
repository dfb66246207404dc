#!/usr/bin/env bash
# Renders the kit's SVG icons (svg/icon-<resource id>.svg) into the 16 and 32 pixel PNGs
# that kit.qrc embeds; run after changing an SVG (needs rsvg-convert) and commit both.
set -euo pipefail
cd "$(dirname "$0")"
for svg in svg/*.svg; do
  name=$(basename "$svg" .svg)
  for s in 16 32; do rsvg-convert -w "$s" -h "$s" -o "$name-$s.png" "$svg"; done
done
