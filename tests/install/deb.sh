#!/usr/bin/env bash
# The Debian package: its control fields name every library the game loads
# and the fonts its labels are laid out for, it holds the installed tree and
# nothing else, and the launcher unpacked from it starts the board on the
# system's libraries.
# Usage: deb.sh <build-dir> <cpack> <version>
source "$(dirname "$0")/lib.sh" "$1"
need dpkg-deb dpkg-shlibdeps Xvfb openbox xdotool wmctrl xwininfo xdpyinfo import
CPACK=$2 VERSION=$3

deb=$(make_deb "$CPACK" "$VERSION")

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = timpa ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version: $(field Version)"
depends=$(field Depends)
note "Depends: $depends"
has() { grep -Eq "(^|, )$2( |,|$)" <<<"$1"; }
# Each a package the game cannot start, or lay out its labels, without.
for want in libqt6core6 libqt6gui6 libqt6widgets6 libsdl2-2.0-0 'libzip[0-9]' libjpeg62-turbo \
  fonts-dejavu-core fonts-dejavu-extra; do
  has "$depends" "$want" || fail "Depends lacks $want"
done
# The X11 platform plugin ships in libqt6gui6: the rest of the plugins are
# not needed.
! has "$depends" qt6-qpa-plugins || fail "Depends names qt6-qpa-plugins"
has "$(field Recommends)" qt6-image-formats-plugins || fail "Recommends lacks qt6-image-formats-plugins"
has "$(field Recommends)" qt6-wayland || fail "Recommends lacks qt6-wayland"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"

# Exactly the installed tree under /usr.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort >"$ROOT/contents"
cat >"$ROOT/expected" <<'EOF'
./usr/games/timpa
./usr/games/timpa-pack
./usr/libexec/timpa/timpa
./usr/share/applications/timpa.desktop
./usr/share/doc/timpa/changelog.gz
./usr/share/doc/timpa/copyright
./usr/share/icons/hicolor/scalable/apps/timpa.svg
./usr/share/man/man6/timpa-pack.6.gz
./usr/share/man/man6/timpa.6.gz
./usr/share/metainfo/org.example.timpa.metainfo.xml
./usr/share/timpa/blq.dll
./usr/share/timpa/blx.dll
./usr/share/timpa/fon.wav
EOF
diff -u "$ROOT/expected" "$ROOT/contents" >&2 || fail "the package holds other files than the install"
dpkg-deb -c "$deb" | awk '$2 != "root/root" {bad = 1} END {exit bad}' || fail "files in the package not owned by root"

root="$ROOT/root"
dpkg-deb -x "$deb" "$root"
for f in blq.dll blx.dll fon.wav; do
  cmp -s "$root/usr/share/timpa/$f" "$GAME_DIR/$f" || fail "the package's $f is not the built one"
done
head -c 4 "$root/usr/libexec/timpa/timpa" | grep -q ELF || fail "libexec/timpa/timpa is not the game"
head -n 1 "$root/usr/games/timpa" | grep -q '^#!/bin/sh' || fail "games/timpa is not the launcher"
# Libraries of the build tree must not be what makes it start.
unresolved=$(ldd "$root/usr/libexec/timpa/timpa" "$root/usr/games/timpa-pack" | grep 'not found' || true)
[ -z "$unresolved" ] || fail "unresolved libraries: $unresolved"

start_x
export HOME="$ROOT/home"
mkdir -p "$HOME"
unset XDG_DATA_HOME LD_LIBRARY_PATH
start_launcher "$root/usr/games/timpa"
wait_board 809 597 30 >/dev/null
folder="$HOME/.local/share/timpa"
[ "$(link_of "$folder/blq.dll")" = "$(cd "$root/usr/share/timpa" && pwd -P)/blq.dll" ] ||
  fail "blq.dll links to $(readlink "$folder/blq.dll")"
expect_file "$folder/lbf.me" false
note "the unpacked package shows its board; $(shot board)"
