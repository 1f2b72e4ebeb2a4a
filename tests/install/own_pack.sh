#!/usr/bin/env bash
# A player's own pictures on the board, the way the README tells it: the
# installed timpa-pack builds a pack from eighteen pictures of mixed formats
# and sizes into the player's folder in place of a level's pack. During the
# hold after the opening sweep every tile shows one of those pictures, each
# on two tiles, and the launcher leaves the player's pack alone.
source "$(dirname "$0")/lib.sh" "$1"
need convert Xvfb openbox xdotool wmctrl xwininfo xdpyinfo import

# Solid colours at least 0x70 apart in one channel, far beyond what JPEG
# and scaling do to them.
colours=(f02020 20f020 2020f0 f0f020 f020f0 20f0f0 f09020 f02090 90f020
         20f090 9020f0 2090f0 902020 209020 202090 909020 902090 209090)
# Odd sizes, both orientations, smaller and larger than a tile, and the
# formats a player's pictures come in.
sizes=(200x300 97x163 333x211 71x121 640x480 50x50 1200x1800 121x71 300x200)
formats=(png jpg bmp gif JPG jpeg)

# make_pictures <folder> <name pattern for printf, given the number>
make_pictures() {
  local dir=$1 pattern=$2 i w h name
  mkdir -p "$dir"
  for i in $(seq 0 17); do
    IFS=x read -r w h <<<"${sizes[i % ${#sizes[@]}]}"
    # shellcheck disable=SC2059
    name=$(printf "$pattern" $((i + 1)))."${formats[i % ${#formats[@]}]}"
    # The number stays in the top corner, off the tile's centre.
    convert -size "${w}x$h" "xc:#${colours[i]}" -fill black -pointsize $((h / 10 + 4)) \
      -draw "text $((w / 20)),$((h / 10 + 2)) '$((i + 1))'" "$dir/$name"
  done
}

# The first level's folder numbers its pictures; the second's are just
# eighteen pictures, taken in name order.
make_pictures "$ROOT/pictures 1" %02d
make_pictures "$ROOT/pictures 2" "holiday photo %03d"

install_to "$ROOT/prefix"
start_x
export HOME="$ROOT/home" PATH="$PREFIX/games:$PATH"
unset XDG_DATA_HOME
mkdir -p "$HOME"
folder="$HOME/.local/share/timpa"

# pack <level> <out>: the player's own pictures over the level's pack.
pack() {
  local base=$folder/blq.dll
  [ "$1" = 1 ] || base=$folder/blx.dll
  timpa-pack --base "$base" "$ROOT/pictures $1" "$2" >"$ROOT/pack.log" 2>&1 ||
    { cat "$ROOT/pack.log" >&2; fail "timpa-pack failed for level $1"; }
}

# show <level>: starts the game and checks the hold shows the pictures.
show() {
  start_launcher timpa
  win=$(wait_board 809 597 30)
  board colours "$win" 40 "$SHOTS/$INSTALL_TEST-level$1.png" "${colours[@]}"
  stop_game
  wait_no_board 10
}

note "a first start makes the player's folder"
start_launcher timpa
wait_board 809 597 30 >/dev/null
stop_game
wait_no_board 10

note "level 1: the pack built straight over the folder's blq.dll"
pack 1 "$folder/blq.dll"
[ -f "$folder/blq.dll" ] && [ ! -L "$folder/blq.dll" ] || fail "timpa-pack left no pack of the player's own"
cmp -s "$PREFIX/share/timpa/blq.dll" "$GAME_DIR/blq.dll" || fail "timpa-pack wrote into the install"
cp "$folder/blq.dll" "$ROOT/my pack 1.dll"
show 1
cmp -s "$folder/blq.dll" "$ROOT/my pack 1.dll" && [ ! -L "$folder/blq.dll" ] ||
  fail "the launcher changed the player's blq.dll"

note "level 2: a pack put in as BLX.DLL, the first level's own pack taken out"
pack 2 "$ROOT/my pack 2.dll"
rm "$folder/blq.dll"
cp "$ROOT/my pack 2.dll" "$folder/BLX.DLL"
printf true >"$folder/lbf.me"
show 2
cmp -s "$folder/BLX.DLL" "$ROOT/my pack 2.dll" || fail "the launcher changed the player's BLX.DLL"
[ "$(readlink "$folder/blq.dll")" = "$(cd "$PREFIX/share/timpa" && pwd -P)/blq.dll" ] ||
  fail "the built-in blq.dll was not linked back"
