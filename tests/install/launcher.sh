#!/usr/bin/env bash
# The launcher's side of an installed game, with a stand-in for the game
# that records where it was started: the per-user folder it prepares (found
# from the XDG variables), the links it makes, refreshes or leaves alone,
# the level flag it never overwrites, and an installed tree that still works
# after being moved.
source "$(dirname "$0")/lib.sh" "$1"

install_to "$ROOT/prefix"

# The real game first: what only prints (--help, --version) goes straight
# to it, with no folder made for the player; and a failed write of its text
# (a closed pipe, a file-size limit) is an error, never a signal that ends
# the game.
note "--help and --version through the launcher"
# Runs launcher $1 with option $2, its output into a pipe nobody reads
# ($3 = pipe) or into a file past a file-size limit of nothing ($3 = limit);
# prints how the game ended: its status, or the signal that ended it.
ends_as() {
  case $3 in
    pipe)
      python3 -c '
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
# restore_signals: the game starts with SIGPIPE as any program would.
code = subprocess.run(sys.argv[1:], stdout=w, stderr=w, restore_signals=True).returncode
print("signal %d" % -code if code < 0 else "status %d" % code)' \
        env -i PATH=/usr/bin:/bin HOME="$home" "$1" "$2"
      ;;
    limit)
      local code=0
      (ulimit -f 0 && exec env -i PATH=/usr/bin:/bin HOME="$home" "$1" "$2" >"$ROOT/limited" 2>&1) || code=$?
      [ "$code" -gt 128 ] && echo "signal $((code - 128))" || echo "status $code"
      ;;
  esac
}
home="$ROOT/prints/home"
mkdir -p "$home"
for option in --help --version; do
  (cd / && env -i PATH=/usr/bin:/bin HOME="$home" "$PREFIX/games/timpa" "$option") >"$ROOT/out" 2>&1 ||
    fail "$option through the launcher failed: $(cat "$ROOT/out")"
  grep -q timpa "$ROOT/out" || fail "$option printed \"$(cat "$ROOT/out")\""
  for sink in pipe limit; do
    ended=$(ends_as "$PREFIX/games/timpa" "$option" "$sink")
    case $ended in
      status*) ;;
      *) fail "$option with its output to a $sink: the game ended by $ended" ;;
    esac
    note "$option, output to a $sink: $ended"
  done
  [ -z "$(ls -A "$home")" ] || fail "$option made a folder for the player: $(find "$home" | head -5)"
done

# The stand-in for the game in the install in $PREFIX writes its working
# folder and its arguments, one a line.
stand_in() {
  printf '#!/bin/sh\n{ pwd; printf "%%s\\n" "$@"; } >"$RECORD"\n' >"$PREFIX/libexec/timpa/timpa"
}
stand_in
DATA=$(cd "$PREFIX/share/timpa" && pwd -P)
RECORD="$ROOT/record"

# Runs the launcher $1 with only the environment given after it; the rest
# of the arguments (after --) go to the launcher.
launch() {
  local launcher=$1 env=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do env+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  rm -f "$RECORD"
  (cd / && env -i PATH=/usr/bin:/bin RECORD="$RECORD" "${env[@]}" "$launcher" "$@") >"$ROOT/out" 2>&1
}

# Fails unless the stand-in ran in folder $1 with the arguments after it.
expect_started_in() {
  local want
  [ -f "$RECORD" ] || fail "the game was not started: $(cat "$ROOT/out")"
  want=$(printf '%s\n' "$@")
  [ "$(cat "$RECORD")" = "$want" ] || fail "the game got (folder, arguments) \"$(cat "$RECORD")\", expected \"$want\""
}

# Fails unless folder $1 links the packs and music to the install in $2.
expect_links() {
  local f
  for f in blq.dll blx.dll fon.wav; do
    [ "$(link_of "$1/$f")" = "$2/$f" ] || fail "$1/$f points to $(readlink "$1/$f"), not $2/$f"
    cmp -s "$1/$f" "$GAME_DIR/$f" || fail "$1/$f is not the built $f"
  done
}

note "where the player's folder is"
n=0
while IFS='|' read -r what xdg folder; do
  n=$((n + 1))
  home="$ROOT/case $n/home"
  mkdir -p "$home"
  folder=${folder//@HOME@/$home}
  folder=${folder//@ROOT@/$ROOT}
  xdg=${xdg//@ROOT@/$ROOT}
  case $xdg in
    unset) launch "$PREFIX/games/timpa" HOME="$home" -- "one arg" '$(two)' ;;
    *) launch "$PREFIX/games/timpa" HOME="$home" XDG_DATA_HOME="$xdg" -- "one arg" '$(two)' ;;
  esac || fail "$what: the launcher failed: $(cat "$ROOT/out")"
  expect_started_in "$folder" "one arg" '$(two)'
  expect_links "$folder" "$DATA"
  expect_file "$folder/lbf.me" false "$what"
  [ "$(ls -A "$folder" | sort | paste -sd ' ')" = "blq.dll blx.dll fon.wav lbf.me" ] ||
    fail "$what: the folder holds $(ls -A "$folder")"
  case $folder in "$home"/*) ;; *) [ -z "$(ls -A "$home")" ] || fail "$what: the launcher wrote into HOME" ;; esac
  note "$what: $folder"
done <<'EOF'
XDG_DATA_HOME unset|unset|@HOME@/.local/share/timpa
XDG_DATA_HOME empty||@HOME@/.local/share/timpa
XDG_DATA_HOME relative, not to be used|data|@HOME@/.local/share/timpa
XDG_DATA_HOME with spaces and shell characters|@ROOT@/my data/$(echo x) *;'q|@ROOT@/my data/$(echo x) *;'q/timpa
EOF

note "an install moved elsewhere, started through a link to its launcher"
MOVED="$ROOT/moved prefix"
cp -a "$PREFIX" "$MOVED"
mkdir -p "$ROOT/on path"
ln -s "$MOVED/games/timpa" "$ROOT/on path/timpa"
home="$ROOT/case $n/home"  # the last folder above, linked to the first install
folder="$ROOT/my data/\$(echo x) *;'q/timpa"
rm -rf "$PREFIX"  # its links now dangle
launch "$ROOT/on path/timpa" HOME="$home" XDG_DATA_HOME="$ROOT/my data/\$(echo x) *;'q" ||
  fail "the moved launcher failed: $(cat "$ROOT/out")"
expect_started_in "$folder"
expect_links "$folder" "$(cd "$MOVED/share/timpa" && pwd -P)"

note "the player's own files and links are kept, the launcher's refreshed"
home="$ROOT/player/home"
folder="$home/.local/share/timpa"
mkdir -p "$folder" "$ROOT/music"
ln -s "/old prefix/share/timpa/blq.dll" "$folder/blq.dll"   # an old install's
printf 'my pack' >"$folder/blx.dll"
printf 'my music' >"$ROOT/music/song.wav"
ln -s "$ROOT/music/song.wav" "$folder/fon.wav"
printf true >"$folder/lbf.me"
for run in 1 2; do
  launch "$MOVED/games/timpa" HOME="$home" || fail "run $run: the launcher failed: $(cat "$ROOT/out")"
  expect_started_in "$folder"
  [ "$(link_of "$folder/blq.dll")" = "$(cd "$MOVED/share/timpa" && pwd -P)/blq.dll" ] ||
    fail "run $run: the old install's link was not refreshed: $(readlink "$folder/blq.dll")"
  [ ! -L "$folder/blx.dll" ] || fail "run $run: the player's blx.dll was replaced by a link"
  expect_file "$folder/blx.dll" "my pack" "the player's pack"
  [ "$(link_of "$folder/fon.wav")" = "$ROOT/music/song.wav" ] || fail "run $run: the player's link fon.wav was changed"
  expect_file "$folder/lbf.me" true "the player's level"
done

note "a player's file in other letters wins over the launcher's link"
# The game takes blq.dll before BLQ.DLL: the link must go.
printf 'my other pack' >"$folder/BLQ.DLL"
rm "$folder/lbf.me"
printf true >"$folder/Lbf.Me"
launch "$MOVED/games/timpa" HOME="$home" || fail "the launcher failed: $(cat "$ROOT/out")"
expect_started_in "$folder"
[ ! -e "$folder/blq.dll" ] && [ ! -L "$folder/blq.dll" ] || fail "the launcher's blq.dll still hides the player's BLQ.DLL"
expect_file "$folder/BLQ.DLL" "my other pack"
[ ! -e "$folder/lbf.me" ] || fail "the launcher made lbf.me beside the player's Lbf.Me"
expect_file "$folder/Lbf.Me" true

note "a player's own links stay, working or not, and a dangling BLQ.DLL is no player's pack"
home="$ROOT/links/home"
folder="$home/.local/share/timpa"
mine="$ROOT/my packs/timpa"  # named like an install's folder on purpose
mkdir -p "$folder" "$mine"
printf 'my pack' >"$mine/blq.dll"
ln -s "$mine/blq.dll" "$folder/blq.dll"
ln -s "$ROOT/unmounted/song.wav" "$folder/fon.wav"
ln -s "$ROOT/gone/BLX.DLL" "$folder/BLX.DLL"
for run in 1 2; do
  launch "$MOVED/games/timpa" HOME="$home" || fail "run $run: the launcher failed: $(cat "$ROOT/out")"
  expect_started_in "$folder"
  [ "$(readlink "$folder/blq.dll")" = "$mine/blq.dll" ] ||
    fail "run $run: the player's link blq.dll now points to $(readlink "$folder/blq.dll")"
  [ "$(readlink "$folder/fon.wav")" = "$ROOT/unmounted/song.wav" ] ||
    fail "run $run: the player's dangling fon.wav was changed to $(readlink "$folder/fon.wav")"
  [ "$(link_of "$folder/blx.dll")" = "$(cd "$MOVED/share/timpa" && pwd -P)/blx.dll" ] ||
    fail "run $run: a dangling BLX.DLL cost the game its blx.dll"
  [ "$(readlink "$folder/BLX.DLL")" = "$ROOT/gone/BLX.DLL" ] || fail "run $run: the player's BLX.DLL was touched"
done

note "an install into ~/.local: the install's folder is the player's"
home="$ROOT/local/home"
install_to "$home/.local"
stand_in
folder="$home/.local/share/timpa"
launch "$PREFIX/games/timpa" HOME="$home" || fail "the launcher failed: $(cat "$ROOT/out")"
expect_started_in "$folder"
for f in blq.dll blx.dll fon.wav; do
  [ -f "$folder/$f" ] && [ ! -L "$folder/$f" ] && cmp -s "$folder/$f" "$GAME_DIR/$f" ||
    fail "the installed $f was replaced"
done
expect_file "$folder/lbf.me" false

note "what the launcher cannot work with is reported, and the game not started"
no_pack() { rm "$ROOT/broken prefix/share/timpa/blx.dll"; }
no_game() { rm "$ROOT/broken prefix/libexec/timpa/timpa"; }
no_change() { :; }
file_in_the_way() { printf x >"$ROOT/broken/home/.local"; }
# One variable of the environment in each case.
while IFS='|' read -r what setup env want; do
  home="$ROOT/broken/home"
  rm -rf "$ROOT/broken" "$ROOT/broken prefix"
  mkdir -p "$home"
  cp -a "$MOVED" "$ROOT/broken prefix"
  "$setup"
  if launch "$ROOT/broken prefix/games/timpa" "${env//@HOME@/$home}"; then fail "$what: the launcher succeeded"; fi
  [ ! -e "$RECORD" ] || fail "$what: the game was started"
  grep -qF -- "$want" "$ROOT/out" || fail "$what: the message \"$(cat "$ROOT/out")\" does not mention \"$want\""
  note "$what: $(cat "$ROOT/out")"
done <<'EOF'
a pack missing from the install|no_pack|HOME=@HOME@|share/timpa/blx.dll
the game missing from the install|no_game|HOME=@HOME@|libexec/timpa/timpa
no HOME and no XDG_DATA_HOME|no_change|XDG_DATA_HOME=relative|HOME
a folder that cannot be made|file_in_the_way|HOME=@HOME@|.local/share/timpa
EOF
