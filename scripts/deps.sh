#!/usr/bin/env bash
# Installs the Debian packages that are missing, so a second run costs nothing.
#   scripts/deps.sh play   what building and playing the game needs
#   scripts/deps.sh test   that and what the tests, fuzzers, benchmarks and
#                          the package need (the default)
set -euo pipefail
set=${1:-test}

# One package a line, so additions never touch their neighbours.
play=(
  build-essential
  cmake
  ninja-build
  pkg-config
  qt6-base-dev
  libsdl2-dev
  libzip-dev
  libjpeg-dev
  libxcb1-dev
  libxcb-shape0-dev
  libxcb-xfixes0-dev
  libwayland-dev
  librsvg2-bin
  fonts-noto-color-emoji
  fonts-dejavu-core
  fonts-dejavu-extra
)
test=(
  git
  libsdl2-mixer-dev
  libqt6test6
  libgtest-dev
  libbenchmark-dev
  clang-14
  libclang-rt-14-dev
  xvfb
  xauth
  xdotool
  imagemagick
  openbox
  wmctrl
  x11-utils
  weston
  kwin-wayland
  kwin-x11
  kwin-style-breeze
  mutter
  sway
  xfwm4
  gnome-shell
  awesome
  util-linux
  picom
  xwayland
  x11-xserver-utils
  dbus
  python3-xlib
  fvwm
  qt6-wayland
  qt6-image-formats-plugins
  desktop-file-utils
  appstream
  dpkg-dev
  lintian
  procps
  python3
  valgrind
)

case $set in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  *) echo "usage: scripts/deps.sh [play|test]" >&2; exit 2 ;;
esac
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
