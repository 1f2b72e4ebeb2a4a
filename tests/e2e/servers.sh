# shellcheck shell=bash
# The X servers, window managers and compositors the end-to-end and install
# tests run the game on, started and ended in one place: a scratch folder,
# the time-outs, the clean-up (also after a CTest time-out kills the test
# outright) and the check that a display is the test's own.
#
#   source servers.sh; servers_begin <scratch folder> <keep>
#   start_xvfb [WxH]       an X server alone, DISPLAY set to it
#   start_desktop NAME [WxH]
#
# Desktops: openbox, picom (openbox + picom), kwin_x11,
# mutter_x11, xfwm4, gnome_x11 (GNOME Shell), awesome on the X server;
# weston, kwin_wayland, mutter_wayland, gnome_wayland (GNOME Shell), sway
# nested in it, and sway_xwayland (the game through sway's XWayland).
# Afterwards DISPLAY is the Xvfb, where screenshots and xdotool's input go;
# DESKTOP_KIND is x11, wayland or xwayland; DESKTOP_COMPOSITED is 1 where a
# compositor draws the windows; DESKTOP_TITLEBARS is "forced" where the
# window manager frames every window, asked or not; DESKTOP_PLACEMENT is
# "random" where it puts each new window at a random place; the game runs on the
# desktop's display: WAYLAND_DISPLAY, or GAME_DISPLAY for XWayland.
# E2E_POINTER_REST is where the pointer waits between presses: "corner"
# (the screen's bottom right, where a compositor drawing the pointer shows
# at most its tip; the default), or "edge" (the board's right edge).
# The caller may define servers_on_exit <status>, run first on the way out.

SERVERS_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Debian's python3-xlib belongs to Debian's interpreter, which another python3
# earlier on PATH may not see.
SCREEN_PY=/usr/bin/python3
[ -x "$SCREEN_PY" ] || SCREEN_PY=python3
SERVER_PIDS=()

# A look that could not see (eyes.py's NOT MEASURED, status 77) is passed
# on as such, not as a failure.
fail() {
  local rc=$?
  if [ "$rc" -eq 77 ]; then
    echo "NOT MEASURED: $*" >&2
    exit 77
  fi
  echo "FAIL: $*" >&2
  exit 1
}
note() { echo "# $*"; }
# A check the machine was too busy to make: said loudly, and the test then
# ends as neither passed nor failed (CTest's skip, status 77), unless
# something failed.
unmeasured() {
  echo "NOT MEASURED: $*" >&2
  SERVERS_UNMEASURED+=("$*")
}
SERVERS_UNMEASURED=()

# Every running program started from the scratch folder (the game's copies,
# whatever they started, a compositor's copy).
scratch_pids() {
  local p exe
  for p in /proc/[0-9]*; do
    exe=$(readlink "$p/exe" 2>/dev/null) || continue
    case $exe in "$SERVERS_ROOT"/*) echo "${p#/proc/}" ;; esac
  done
  return 0
}

# Ends each server with everything it started: each runs in a session of
# its own (dbus-run-session, XWayland), newest first.
stop_servers() {
  local i pid
  for ((i = ${#SERVER_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${SERVER_PIDS[i]}
    kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
  done
}

servers_exit() {
  local rc=$? pid
  if [ "$rc" -eq 0 ] && [ ${#SERVERS_UNMEASURED[@]} -gt 0 ]; then
    printf 'NOT MEASURED: %s\n' "${SERVERS_UNMEASURED[@]}" >&2
    rc=77
  fi
  declare -F servers_on_exit >/dev/null && servers_on_exit "$rc"
  for pid in $(scratch_pids); do kill -KILL "$pid" 2>/dev/null || true; done
  stop_servers
  kill "$SERVERS_WATCHER" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ "$rc" -ne 0 ] || [ -n "${SERVERS_KEEP:-}" ]; then
    echo "# scratch folder kept: $SERVERS_ROOT" >&2
  else
    rm -rf "$SERVERS_ROOT"
  fi
  exit "$rc"
}

# $1: the scratch folder (made here); $2: non-empty keeps it whatever happens.
servers_begin() {
  SERVERS_ROOT=$1 SERVERS_KEEP=$2
  mkdir -p "$SERVERS_ROOT/runtime"
  chmod 700 "$SERVERS_ROOT/runtime"
  export XDG_RUNTIME_DIR="$SERVERS_ROOT/runtime"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM XAUTHORITY GAME_DISPLAY
  trap servers_exit EXIT
  trap 'exit 129' HUP INT TERM
  # A test killed outright (a CTest time-out) runs no trap: this watcher
  # then ends what the test started.
  (
    trap '' HUP INT
    while kill -0 $$ 2>/dev/null; do sleep 1; done
    for pid in $(scratch_pids); do kill -KILL "$pid" 2>/dev/null; done
    for pid in $(cat "$SERVERS_ROOT/pids" 2>/dev/null); do
      kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null
    done
    [ -n "$SERVERS_KEEP" ] || rm -rf "$SERVERS_ROOT"
  ) >/dev/null 2>&1 &
  SERVERS_WATCHER=$!
}

# Starts server $1 (its log $SERVERS_ROOT/$1.log) as the command after it,
# in a session of its own; SERVER_PID is its pid.
spawn() {
  local name=$1
  shift
  setsid "$@" >>"$SERVERS_ROOT/$name.log" 2>&1 </dev/null &
  SERVER_PID=$!
  SERVER_PIDS+=("$SERVER_PID")
  echo "$SERVER_PID" >>"$SERVERS_ROOT/pids"
}

# Polls the command after $1 $2 every 50 ms for up to $1 s, failing early
# when server $2 ($SERVER_NAME's log shown) has ended.
await() {
  local limit=$1 what=$2
  shift 2
  for _ in $(seq $((limit * 20))); do
    "$@" 2>/dev/null && return 0
    kill -0 "$SERVER_PID" 2>/dev/null || break
    sleep 0.05
  done
  "$@" 2>/dev/null && return 0
  [ -s "$SERVERS_ROOT/$SERVER_NAME.log" ] && tail -n 30 "$SERVERS_ROOT/$SERVER_NAME.log" >&2
  fail "$what"
}

# Whether X display :$1 is served by a process of the session of $2: clients
# reach a display by its abstract socket first, and another run may have
# left (or started) a server on the same number.
display_served_by() {
  local inode p fd
  inode=$(awk -v a="@/tmp/.X11-unix/X$1" '$8 == a && $6 == "01" { print $7 }' /proc/net/unix | head -n1)
  [ -n "$inode" ] || return 1
  for p in $(ps -o pid= -s "$2") "$2"; do
    for fd in /proc/"$p"/fd/*; do
      [ "$(readlink "$fd" 2>/dev/null)" = "socket:[$inode]" ] && return 0
    done
  done
  return 1
}

# An X server on a display it picks itself (so parallel tests never race for
# one), of size $1 (default 1280x800), with the classic stippled root so
# cut-out corners show what lies behind.
start_xvfb() {
  local size=${1:-1280x800} n=""
  SERVER_NAME=xvfb
  spawn xvfb Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset -retro 3>"$SERVERS_ROOT/display"
  await 20 "Xvfb did not start" test -s "$SERVERS_ROOT/display"
  n=$(cat "$SERVERS_ROOT/display")
  display_served_by "$n" "$SERVER_PID" || fail "display :$n is not served by the Xvfb this test started"
  export DISPLAY=":$n"
  xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
  XVFB_SIZE=$size
}

# Whether a window manager answers on DISPLAY, named $1 (any when empty).
wm_is() { wmctrl -m 2>/dev/null | grep -q "^Name: .*$1"; }
# Whether a compositing manager owns the screen's _NET_WM_CM_S0.
composited() { "$SCREEN_PY" "$SERVERS_LIB/screen.py" composited; }

# The nested compositors' own windows have the Xvfb's size.
nested_size() {
  WIDTH=${XVFB_SIZE%x*} HEIGHT=${XVFB_SIZE#*x}
}

nested_weston() {
  nested_size
  cat >"$SERVERS_ROOT/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff336699
panel-position=none
animation=none
startup-animation=none
close-animation=none
focus-animation=none
locking=false
INI
  local socket="timpa-${SERVERS_ROOT##*.}"
  SERVER_NAME=weston
  spawn weston weston --backend=x11-backend.so --use-pixman --width="$WIDTH" --height="$HEIGHT" \
    --socket="$socket" --config="$SERVERS_ROOT/weston.ini"
  await 20 "weston did not start" sh -c "test -S \"$XDG_RUNTIME_DIR/$socket\" && grep -q weston-desktop-shell \"$SERVERS_ROOT/weston.log\""
  wayland_at "$XDG_RUNTIME_DIR/$socket"
}

# KWin: its installed binary carries a file capability that a container
# refuses, so a copy runs; its platform plugin answers only a binary of
# that name.
nested_kwin_wayland() {
  nested_size
  mkdir -p "$SERVERS_ROOT/kwin"
  cp /usr/bin/kwin_wayland "$SERVERS_ROOT/kwin/kwin_wayland"
  local socket="timpa-${SERVERS_ROOT##*.}"
  SERVER_NAME=kwin_wayland
  spawn kwin_wayland dbus-run-session -- "$SERVERS_ROOT/kwin/kwin_wayland" --x11-display "$DISPLAY" \
    --socket "$socket" --xwayland --width "$WIDTH" --height "$HEIGHT"
  await 30 "kwin_wayland did not start" test -S "$XDG_RUNTIME_DIR/$socket"
  wayland_at "$XDG_RUNTIME_DIR/$socket"
}

nested_mutter_wayland() {
  nested_size
  local socket="timpa-${SERVERS_ROOT##*.}"
  SERVER_NAME=mutter_wayland
  spawn mutter_wayland env MUTTER_DEBUG_DUMMY_MODE_SPECS="${WIDTH}x$HEIGHT" \
    dbus-run-session -- mutter --nested --wayland --wayland-display="$socket" --sm-disable
  await 30 "mutter did not start" test -S "$XDG_RUNTIME_DIR/$socket"
  # Its window shows once the first frame is drawn.
  await 30 "mutter drew no window" sh -c "xwininfo -root -children | grep -q '[0-9]x[0-9]'"
  wayland_at "$XDG_RUNTIME_DIR/$socket"
}

# sway refuses to run as root: it runs as nobody, in a runtime folder of
# its own, and lets root's clients reach its XWayland.
nested_sway() {
  nested_size
  local rt="$SERVERS_ROOT/sway-runtime"
  mkdir -p "$rt"
  chown nobody:nogroup "$rt"
  chmod 700 "$rt"
  chmod o+x "$SERVERS_ROOT"
  cat >"$SERVERS_ROOT/sway.conf" <<CONF
output * bg #336699 solid_color
output * mode ${WIDTH}x$HEIGHT
xwayland enable
exec sh -c 'xhost +si:localuser:root >"\$XDG_RUNTIME_DIR/xhost.log" 2>&1; echo "\$DISPLAY" >"\$XDG_RUNTIME_DIR/xdisplay"'
CONF
  chmod 644 "$SERVERS_ROOT/sway.conf"
  SERVER_NAME=sway
  spawn sway env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$rt" XDG_RUNTIME_DIR="$rt" \
    WLR_BACKENDS=x11 WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    setpriv --reuid=nobody --regid=nogroup --clear-groups dbus-run-session -- sway -c "$SERVERS_ROOT/sway.conf"
  await 30 "sway did not start" test -S "$rt/wayland-1"
  await 30 "sway's XWayland did not let root in" grep -q "being added" "$rt/xhost.log"
  SWAY_X=$(cat "$rt/xdisplay")
  display_served_by "${SWAY_X#:}" "$SERVER_PID" || fail "display $SWAY_X is not sway's own XWayland"
  wayland_at "$rt/wayland-1"
}

# GNOME Shell wants logind and the system bus and, on Wayland, takes the
# first free X display for its XWayland: it runs in mount and network
# namespaces of its own, with its own /tmp (the Xvfb's socket alone let in),
# its own system bus, and /run/systemd hidden. Its settings come from a key
# file: no notification banners, no hot corner. $1: x11 or wayland.
gnome_shell() {
  local mode=$1 n=${DISPLAY#:} conf="$SERVERS_ROOT/gnome-config"
  mkdir -p "$conf/glib-2.0/settings" "$SERVERS_ROOT/gnome-home" "$SERVERS_ROOT/outer-x11"
  cat >"$conf/glib-2.0/settings/keyfile" <<'KEYS'
[org/gnome/desktop/notifications]
show-banners=false
[org/gnome/desktop/interface]
enable-hot-corners=false
[org/gnome/desktop/screensaver]
lock-enabled=false
[org/gnome/desktop/session]
idle-delay=uint32 0
KEYS
  cat >"$SERVERS_ROOT/gnome-inside.sh" <<'INSIDE'
set -e
exec 9<"$SERVERS_ROOT"
mount --make-rprivate /
mount --bind /tmp/.X11-unix "$SERVERS_ROOT/outer-x11"
mount -t tmpfs tmpfs /tmp
mkdir -p "$SERVERS_ROOT"
# mount would resolve the descriptor's name in the new /tmp: -c keeps it.
mount -c --rbind /proc/self/fd/9 "$SERVERS_ROOT"
exec 9<&-
mkdir -m 1777 /tmp/.X11-unix
touch "/tmp/.X11-unix/X$XVFB_NUMBER" "/tmp/.X$XVFB_NUMBER-lock"
mount --bind "$SERVERS_ROOT/outer-x11/X$XVFB_NUMBER" "/tmp/.X11-unix/X$XVFB_NUMBER"
mount -t tmpfs tmpfs /run/systemd 2>/dev/null || true
mkdir -p /run/dbus
mount -t tmpfs tmpfs /run/dbus
# In the foreground's process group, so the group's end is its end too.
dbus-daemon --system --nofork --nopidfile &
for _ in $(seq 100); do [ -S /run/dbus/system_bus_socket ] && break; sleep 0.05; done
exec dbus-run-session -- gnome-shell "$@"
INSIDE
  SERVER_NAME=gnome_$mode
  if [ "$mode" = wayland ]; then
    spawn gnome_wayland env SERVERS_ROOT="$SERVERS_ROOT" XVFB_NUMBER="$n" HOME="$SERVERS_ROOT/gnome-home" \
      XDG_CONFIG_HOME="$conf" GSETTINGS_BACKEND=keyfile MUTTER_DEBUG_DUMMY_MODE_SPECS="${XVFB_SIZE}" \
      unshare -m -n bash "$SERVERS_ROOT/gnome-inside.sh" --nested --wayland --wayland-display=gnome --sm-disable
    await 60 "gnome-shell did not start" grep -q "GNOME Shell started" "$SERVERS_ROOT/gnome_wayland.log"
    await 30 "gnome-shell made no Wayland socket" test -S "$XDG_RUNTIME_DIR/gnome"
    wayland_at "$XDG_RUNTIME_DIR/gnome"
  else
    spawn gnome_x11 env SERVERS_ROOT="$SERVERS_ROOT" XVFB_NUMBER="$n" HOME="$SERVERS_ROOT/gnome-home" \
      XDG_CONFIG_HOME="$conf" GSETTINGS_BACKEND=keyfile \
      unshare -m -n bash "$SERVERS_ROOT/gnome-inside.sh" --x11 --replace --sm-disable
    await 60 "gnome-shell did not start" grep -q "GNOME Shell started" "$SERVERS_ROOT/gnome_x11.log"
    await 30 "gnome-shell does not composite" composited
  fi
  # It starts in the overview; Esc leaves it, with the pointer clear of the
  # hot corner.
  "$SCREEN_PY" "$SERVERS_LIB/screen.py" settled || fail "the screen did not stand still after gnome-shell started"
  xdotool mousemove $((${XVFB_SIZE%x*} / 2)) $((${XVFB_SIZE#*x} - 100)) key Escape
}

wayland_at() {
  export WAYLAND_DISPLAY=$1 QT_QPA_PLATFORM=wayland
}

# Fails unless every program named is installed.
need() {
  local p
  for p in "$@"; do
    command -v "$p" >/dev/null || fail "$p is not installed (scripts/deps.sh test installs it)"
  done
}

# Starts desktop $1 (see the top) on an Xvfb of size $2.
start_desktop() {
  local name=$1
  need Xvfb xdpyinfo wmctrl dbus-run-session
  case $name in
    picom) need openbox picom ;;
    mutter_*) need mutter ;;
    sway*) need sway setpriv xhost Xwayland ;;
    gnome_*) need gnome-shell unshare dbus-daemon Xwayland ;;
    kwin_wayland) need kwin_wayland Xwayland ;;
    *) need "$name" ;;
  esac
  case $name in
    gnome_*)
      # GNOME Shell wants a screen of at least 1024 rows for the board, and
      # reaches the Xvfb only by its socket's path: a server of the same
      # number that was just ending may have removed that.
      local try
      for try in 1 2 3; do
        start_xvfb "${2:-1280x1024}"
        [ -S "/tmp/.X11-unix/X${DISPLAY#:}" ] && break
        note "the socket of $DISPLAY is gone: another Xvfb"
        kill "$SERVER_PID" 2>/dev/null || true
        for _ in $(seq 100); do kill -0 "$SERVER_PID" 2>/dev/null || break; sleep 0.05; done
      done
      [ -S "/tmp/.X11-unix/X${DISPLAY#:}" ] || fail "no Xvfb kept its socket /tmp/.X11-unix/X${DISPLAY#:}"
      ;;
    *) start_xvfb "${2:-1280x800}" ;;
  esac
  DESKTOP=$name DESKTOP_KIND=x11 DESKTOP_COMPOSITED=1 DESKTOP_TITLEBARS= DESKTOP_PLACEMENT=
  case $name in
    openbox | picom)
      SERVER_NAME=openbox
      spawn openbox openbox --sm-disable
      await 20 "openbox did not start" wm_is Openbox
      DESKTOP_COMPOSITED=""
      if [ "$name" = picom ]; then
        SERVER_NAME=picom
        spawn picom picom --backend xrender
        await 20 "picom did not take the screen" composited
        DESKTOP_COMPOSITED=1
      fi
      ;;
    kwin_x11)
      SERVER_NAME=kwin_x11
      spawn kwin_x11 dbus-run-session -- kwin_x11 --replace
      await 30 "kwin_x11 did not start" wm_is KWin
      await 30 "kwin_x11 does not composite" composited
      ;;
    mutter_x11)
      SERVER_NAME=mutter_x11
      spawn mutter_x11 dbus-run-session -- mutter --x11 --replace --sm-disable
      await 30 "mutter did not start" wm_is Mutter
      await 30 "mutter does not composite" composited
      ;;
    xfwm4)
      SERVER_NAME=xfwm4
      spawn xfwm4 dbus-run-session -- xfwm4 --replace --compositor=on
      await 30 "xfwm4 did not start" wm_is Xfwm4
      await 30 "xfwm4 does not composite" composited
      ;;
    gnome_x11) gnome_shell x11 ;;
    awesome)
      # Its default rc: windows float by rule, and every one is given a
      # title bar.
      SERVER_NAME=awesome
      spawn awesome dbus-run-session -- awesome
      await 30 "awesome did not start" wm_is awesome
      DESKTOP_COMPOSITED="" DESKTOP_TITLEBARS=forced
      ;;
    gnome_wayland)
      DESKTOP_KIND=wayland
      gnome_shell wayland
      ;;
    weston | kwin_wayland | mutter_wayland | sway)
      DESKTOP_KIND=wayland
      # weston's desktop shell puts each new window at a random place.
      [ "$name" = weston ] && DESKTOP_PLACEMENT=random
      "nested_$name"
      ;;
    sway_xwayland)
      DESKTOP_KIND=xwayland
      nested_sway
      unset WAYLAND_DISPLAY
      export QT_QPA_PLATFORM=xcb GAME_DISPLAY=$SWAY_X E2E_POINTER_REST=edge
      ;;
    *) fail "no desktop \"$name\"" ;;
  esac
  if [ -n "$DESKTOP_COMPOSITED" ]; then
    "$SCREEN_PY" "$SERVERS_LIB/screen.py" settled || fail "the screen did not stand still after $name started"
  fi
  note "$name on $DISPLAY${WAYLAND_DISPLAY:+, Wayland $WAYLAND_DISPLAY}${GAME_DISPLAY:+, the game on $GAME_DISPLAY}"
}
