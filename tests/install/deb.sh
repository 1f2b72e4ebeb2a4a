#!/usr/bin/env bash
# The Debian package: its control fields name every library the game loads
# (also the X11 platform plugin, which nothing links to), it holds the
# installed tree and nothing else, and the launcher unpacked from it starts
# the board on the system's libraries.
# Usage: deb.sh <build-dir> <cpack> <version>
source "$(dirname "$0")/lib.sh" "$1"
need dpkg-deb dpkg-shlibdeps Xvfb openbox xdotool wmctrl xwininfo xdpyinfo import
CPACK=$2 VERSION=$3

(cd "$ROOT" && "$CPACK" --config "$BUILD/CPackConfig.cmake" -B "$ROOT/out") >"$ROOT/cpack.log" 2>&1 ||
  { cat "$ROOT/cpack.log" >&2; fail "cpack failed"; }
deb="$ROOT/out/timpa_${VERSION}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "cpack made $(ls "$ROOT/out"), not $(basename "$deb")"
note "$(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = timpa ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version: $(field Version)"
depends=$(field Depends)
note "Depends: $depends"
# Each a package the game cannot start without.
for want in libqt6core6 libqt6gui6 libqt6widgets6 libsdl2-mixer-2.0-0 'libzip[0-9]' libjpeg62-turbo qt6-qpa-plugins; do
  grep -Eq "(^|, )$want( |,|$)" <<<"$depends" || fail "Depends lacks $want"
done
for want in fonts-dejavu-core fonts-dejavu-extra; do
  grep -q "$want" <<<"$(field Recommends)" || fail "Recommends lacks $want"
done
[ "$(field Section)" = games ] || fail "Section: $(field Section)"

# Exactly the installed tree under /usr.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$ROOT/contents"
cat >"$ROOT/expected" <<'EOF'
./usr/bin/timpa
./usr/bin/timpa-pack
./usr/libexec/timpa/timpa
./usr/share/applications/timpa.desktop
./usr/share/icons/hicolor/scalable/apps/timpa.svg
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
head -n 1 "$root/usr/bin/timpa" | grep -q '^#!/bin/sh' || fail "bin/timpa is not the launcher"
# Libraries of the build tree must not be what makes it start.
unresolved=$(ldd "$root/usr/libexec/timpa/timpa" "$root/usr/bin/timpa-pack" | grep 'not found' || true)
[ -z "$unresolved" ] || fail "unresolved libraries: $unresolved"

start_x
export HOME="$ROOT/home"
mkdir -p "$HOME"
unset XDG_DATA_HOME LD_LIBRARY_PATH
start_launcher "$root/usr/bin/timpa"
wait_board 809 597 30 >/dev/null
folder="$HOME/.local/share/timpa"
[ "$(link_of "$folder/blq.dll")" = "$(cd "$root/usr/share/timpa" && pwd -P)/blq.dll" ] ||
  fail "blq.dll links to $(readlink "$folder/blq.dll")"
expect_file "$folder/lbf.me" false
note "the unpacked package shows its board; $(shot board)"
