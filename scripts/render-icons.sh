#!/usr/bin/env bash
# Renders the SVG icons of res/icons/svg into the PNGs the program embeds
# (res/icons/png/<name>-<size>.png). The build needs only the PNGs, so Qt's SVG
# module is not a dependency; run this after changing an SVG (needs rsvg-convert,
# Debian package librsvg2-bin) and commit both.
set -euo pipefail
cd "$(dirname "$0")/../res/icons"
mkdir -p png
for svg in svg/*.svg; do
  name=$(basename "$svg" .svg)
  sizes="32 64"
  [ "$name" = app ] && sizes="16 32 48 64 128 256"
  for s in $sizes; do
    rsvg-convert -w "$s" -h "$s" -o "png/$name-$s.png" "$svg"
  done
done

# The resource file lists every rendered icon and the program's sounds.
cd ..
{
  echo '<!DOCTYPE RCC><RCC version="1.0">'
  echo '<qresource prefix="/">'
  for f in icons/png/*.png; do echo "  <file alias=\"icons/$(basename "$f")\">$f</file>"; done
  for f in sounds/*.wav; do echo "  <file>$f</file>"; done
  echo '</qresource>'
  echo '</RCC>'
} > gwx7300.qrc
