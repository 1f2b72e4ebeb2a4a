#!/usr/bin/env bash
# fvwm as it comes (SloppyFocus, GrabFocusOff) gives a new window no focus
# while the pointer is elsewhere: the board asks for it as it first shows,
# so Esc ends the game without a click on the board.
source "$(dirname "$0")/lib.sh" "$1"
need fvwm
start_xvfb
SERVER_NAME=fvwm
# Its configuration as it comes, less the start-up banner: that lies over
# the board's middle tiles for five seconds, and on a busy machine it came
# after any wait for it had given up.
mkdir -p "$E2E_ROOT/home/.fvwm"
default_config=$(ls /usr/share/fvwm*/default-config/config 2>/dev/null | head -1)
[ -n "$default_config" ] || fail "fvwm's default configuration is not installed"
sed '/Module FvwmBanner/d' "$default_config" >"$E2E_ROOT/home/.fvwm/config"
spawn fvwm env HOME="$E2E_ROOT/home" FVWM_USERDIR="$E2E_ROOT/home/.fvwm" fvwm
await 20 "fvwm did not start" wm_is FVWM
# Away from where the board will be, so no pointer hands it the focus.
xdotool mousemove 5 $((${XVFB_SIZE#*x} - 5))
start_game
board=$(wait_window Тимпа 30)
$EYES preview "$board" "$E2E_TEST" state="$E2E_ROOT/seen" >/dev/null || fail "watching the preview"
focused=$(xdotool getwindowfocus 2>/dev/null || true)
[ "$focused" = "$board" ] || fail "the focus is on window ${focused:-none}, not on the board ($board)"
note "the board has the focus without a click"
printf true >"$E2E_GAME/lbf.me"
xdotool key Escape
wait_game_end 20
expect_flag false "Esc ended the game and wrote the flag"
note "Esc, pressed without a click, ended the game"
