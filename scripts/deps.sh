#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need,
# only those that are missing, so a second run costs nothing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-qpa-plugins libqt6test6
  libsdl2-mixer-dev libzip-dev libjpeg-dev libxcb1-dev
  libgtest-dev libbenchmark-dev clang-14 libclang-rt-14-dev
  fonts-noto-color-emoji fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth xdotool imagemagick openbox wmctrl x11-utils weston qt6-wayland
  desktop-file-utils appstream dpkg-dev procps qt6-image-formats-plugins
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
