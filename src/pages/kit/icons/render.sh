#!/usr/bin/env bash
# Renders the kit's SVG icons (svg/icon-<resource id>.svg) into the 16 and 32 pixel PNGs
# and rewrites ../kit.qrc to list exactly those PNGs; run after adding or changing an SVG
# (needs rsvg-convert) and commit the SVG, its PNGs and kit.qrc together.
set -euo pipefail
cd "$(dirname "$0")"
ids=()
for svg in svg/icon-*.svg; do
  name=$(basename "$svg" .svg)
  ids+=("${name#icon-}")
  for s in 16 32; do rsvg-convert -w "$s" -h "$s" -o "$name-$s.png" "$svg"; done
done
mapfile -t ids < <(printf '%s\n' "${ids[@]}" | sort -n)
{
  echo '<!DOCTYPE RCC><RCC version="1.0">'
  echo '<qresource prefix="/kit">'
  for id in "${ids[@]}"; do
    for s in 16 32; do echo "  <file>icons/icon-$id-$s.png</file>"; done
  done
  echo '</qresource>'
  echo '</RCC>'
} >../kit.qrc
