#!/usr/bin/env bash
# The game installed with "cmake --install" and started through its
# launcher, as a player would: the board comes up, titled "Тимпа" and of the
# class its menu entry names, the player's folder gets its links and level
# flag, an earned level survives the next start, and the game's own writes
# land in that folder.
source "$(dirname "$0")/lib.sh" "$1"
need Xvfb openbox xdotool wmctrl xwininfo xdpyinfo xprop import
install_to "$ROOT/prefix"
[ -x "$PREFIX/games/timpa" ] || fail "no launcher games/timpa"
[ ! -e "$PREFIX/libexec/timpa/blq.dll" ] || fail "a pack next to the game would hide the player's own"
start_x

export HOME="$ROOT/home" XDG_DATA_HOME="$ROOT/data home"
mkdir -p "$HOME"
folder="$XDG_DATA_HOME/timpa"
data=$(cd "$PREFIX/share/timpa" && pwd -P)

note "first start: a new player"
start_launcher "$PREFIX/games/timpa"
win=$(wait_board 809 597 30)
for f in blq.dll blx.dll fon.wav; do
  [ "$(link_of "$folder/$f")" = "$data/$f" ] || fail "$folder/$f points to $(readlink "$folder/$f")"
done
expect_file "$folder/lbf.me" false "a new player starts at level one"
[ "$(readlink "/proc/$GAME_PID/cwd")" = "$folder" ] || fail "the game runs in $(readlink "/proc/$GAME_PID/cwd")"
[ "$(readlink "/proc/$GAME_PID/exe")" = "$(cd "$PREFIX/libexec/timpa" && pwd -P)/timpa" ] ||
  fail "the board belongs to $(readlink "/proc/$GAME_PID/exe")"
# A window manager groups the window under its menu entry by the class, an
# X property in Latin-1: plain ASCII, the one the entry names.
class=$(wm_class "$win")
startup=$(sed -n 's/^StartupWMClass=//p' "$PREFIX/share/applications/timpa.desktop")
[ "$class" = '"timpa", "timpa"' ] || fail "the board's WM_CLASS is $class"
[ "$startup" = timpa ] || fail "the menu entry's StartupWMClass is \"$startup\""
# Between two rows of tiles: the level's own background, once drawn.
for _ in $(seq 100); do
  level1=$(pixel_of "$win" 404 144)
  [ "$level1" != "#000000" ] && break
  sleep 0.1
done
shot first >/dev/null
stop_game
wait_no_board 10

note "second start: a player who earned the second level"
printf true >"$folder/lbf.me"
start_launcher "$PREFIX/games/timpa"
win=$(wait_board 809 597 30)
expect_file "$folder/lbf.me" true "the launcher must keep the player's level"
for _ in $(seq 100); do
  level2=$(pixel_of "$win" 404 144)
  [ "$level2" != "#000000" ] && [ "$level2" != "$level1" ] && break
  sleep 0.1
done
shot second >/dev/null
[ "$level2" != "$level1" ] || fail "the second start shows the first level's board ($level1)"
note "level one's background $level1, level two's $level2"

note "Esc once the preview is over ends the game, which writes its flag"
escape_game "$win" 40
expect_file "$folder/lbf.me" false "Esc sends the next game to level one"
[ -z "$(scratch_pids)" ] || fail "a copy of the game still runs"
