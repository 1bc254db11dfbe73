#!/usr/bin/env bash
# The compositor of a Wayland session killed under the game in play, after an
# arrow key changed the ball colour: the game ends as closing its window does.
# Config.ini holds the new colour, standard error one line of the game's own
# (Qt's is not said), and the status is the one the manual page gives for a lost
# display (4). Once through Xwayland (the X display goes with the
# compositor), once on Wayland itself; each time on a sway of its own, set up
# as tests/wayland/session.sh sets it up (tests/wayland/lib.sh).
#
# Usage: compositor_lost.sh <game> <virtual_pointer>
source "$(dirname "$0")/lib.sh"

command -v wtype >/dev/null || fail "wtype is missing (scripts/deps.sh test installs it)"

put_config() {
  printf '[Config]\r\nballColor=3\r\nboardStyle=5\r\nsoundeffect=0\r\ngamemode=1\r\n' >"$WORK/Config.ini"
  echo "before: $(tr '\r\n' '  ' <"$WORK/Config.ini")"
}

# check_end <what> <the line the game is to write>: after the compositor was
# killed, the game exits with status 4 having said that line once, and
# nothing of Qt's about the connection; Config.ini holds colour 4.
check_end() {
  wait_exit "$1" 4
  echo "$1: status 4; stderr: $(cat "$WORK/stderr.log")"
  echo "after: $(tr '\r\n' '  ' <"$WORK/Config.ini")"
  printf '[Config]\r\nballColor=4\r\nboardStyle=5\r\nsoundeffect=0\r\ngamemode=1\r\n' >"$WORK/expected"
  cmp -s "$WORK/Config.ini" "$WORK/expected" ||
    fail "$1: Config.ini holds $(tr '\r\n' '  ' <"$WORK/Config.ini")"
  [ "$(grep -c -x -F "$2" "$WORK/stderr.log")" = 1 ] ||
    fail "$1: standard error does not say once: $2; it holds: $(cat "$WORK/stderr.log")"
  local qts
  qts=$(grep -i -e 'connection broke' -e 'fatal error' -e 'server die' "$WORK/stderr.log" || true)
  [ -z "$qts" ] || fail "$1: Qt's own words on standard error: $qts"
}

kill_compositor() {
  kill -KILL "$SWAY_PID"
  wait "$SWAY_PID" 2>/dev/null || true
  SWAY_PID=""
  SWAY_SOCKET=""
}

# --- Through Xwayland -------------------------------------------------------
start_sway
put_config
start_x_game
click_at "${START[@]}"
wait_until bricks_shown || fail "no bricks after 开始游戏"
# After the start blink the paddle follows the pointer to the band's left end.
wait_until 'send_and_see 0 0 true; paddle_at 30 && ! paddle_at 370' ||
  fail "the paddle does not follow the pointer after the start blink"
# Down steps the ball colour: the rows the ball rests in change.
ball_rows() { on_x import -window "$WIN" -crop 740x16+0+484 -depth 8 rgb:- 2>/dev/null | md5sum; }
before=$(ball_rows)
on_x xdotool key Down
wait_until '[ "$(ball_rows)" != "$before" ]' || fail "Down did not change the ball through Xwayland"
kill_compositor
check_end "the compositor killed under the game on Xwayland" \
  "vorlen: the X display '$X_DISPLAY' went away; the game ends, its settings saved"

# --- On Wayland itself ------------------------------------------------------
start_sway
put_config
# A keyboard on the seat from the start (wtype, waiting an hour before it
# presses nothing), so that the game takes its keyboard as it starts and has
# the keyboard focus once its window shows. With none, the seat would gain
# its first keyboard with the first key pressed, and that key would race the
# game taking the keyboard.
"${session[@]}" wtype -s 3600000 &
OTHER_PID=$!
WIN=""
start_game
[ "$SHELL_KIND" = xdg_shell ] || fail "with no DISPLAY the game's window is not a Wayland one ($SHELL_KIND)"
read -r WIN_X WIN_Y <<<"$(sway_window "$GAME_PID" | jq -r '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y)"')"
# What the compositor shows of the game's client area.
screen_crop() { "${session[@]}" grim -g "$((WIN_X + $3)),$((WIN_Y + $4)) $1x$2" - 2>/dev/null; }
screen_pixel() { screen_crop 1 1 "$1" "$2" | convert png:- -depth 8 txt:- | tail -n1 | grep -o '#[0-9A-F]\{6\}'; }
click_at "${START[@]}"
wait_until '[ "$(screen_pixel 40 60)" != "#323232" ]' || fail "no bricks after 开始游戏 on Wayland"
wait_until 'pointer move $((WIN_X + 130)) $((WIN_Y + 540)); pointer move $((WIN_X + 100)) $((WIN_Y + 540));
            [ "$(screen_pixel 100 507)" != "#323232" ] && [ "$(screen_pixel 640 507)" = "#323232" ]' ||
  fail "the paddle does not follow the pointer on Wayland after the start blink"
wl_ball_rows() { screen_crop 740 16 0 484 | convert png:- -depth 8 rgb:- | md5sum; }
before=$(wl_ball_rows)
"${session[@]}" wtype -k Down
wait_until '[ "$(wl_ball_rows)" != "$before" ]' || fail "Down did not change the ball on Wayland"
kill_compositor
stop_process "$OTHER_PID"
OTHER_PID=""
check_end "the compositor killed under the game on Wayland" \
  "vorlen: the Wayland display '$WAYLAND_NAME' went away; the game ends, its settings saved"
echo PASS
