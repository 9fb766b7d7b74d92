#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# skipping the work when they are all present already.
set -euo pipefail
packages=(
  build-essential cmake
  qt6-base-dev qt6-base-dev-tools libqt6test6 libqt6svg6 qt6-translations-l10n
  libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev libxcb-damage0-dev xvfb
  fonts-ipafont-gothic fonts-noto-cjk
  desktop-file-utils appstream poppler-utils
  xvfb xauth xdotool dbus-daemon dbus-bin at-spi2-core python3-pyatspi
  dpkg-dev file lintian
  clang libclang-rt-14-dev clang-tidy clang-format
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
