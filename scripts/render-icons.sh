#!/usr/bin/env bash
# Renders the committed PNG icons from app/icons/mabrincalc.svg.
# Run after editing the SVG; needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../app/icons"
for size in 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" mabrincalc.svg --output "mabrincalc-$size.png"
done
