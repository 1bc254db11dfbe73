#!/usr/bin/env bash
# The game on a second compositor: weston (Debian's),
# run as a window of the headless sway of the other tests, so that it has a
# seat with the pointer device of the test (virtual_pointer) and a keyboard. The game is started as a desktop starts it (a Wayland and an X
# display both set) and chooses Wayland itself, since weston offers pointer
# constraints; weston draws no frames for Wayland windows (as GNOME's mutter),
# so Qt draws the game's own. After a click on 开始游戏 (weston holds a
# pointer only in a window it has seen clicked, with the keyboard focus)
# the game asks for
# the confinement (its Wayland requests, WAYLAND_DEBUG=client, name
# confine_pointer) and, as the start blink ends, brings the pointer to the
# band's middle (lock_pointer with its hint): weston draws the arrow there.
# Sent to each corner of weston's screen, the arrow is drawn at the band's
# nearer end, where it is drawn on sway; the paddle follows, a click
# launches the ball, SIGTERM ends the game.
#
# Usage: weston.sh <game> <virtual_pointer>
source "$(dirname "$0")/lib.sh"
command -v weston >/dev/null || fail "weston is missing (scripts/deps.sh test installs it)"

start_sway
# Weston holds the pointer only for a window with the keyboard focus: its seat
# needs a keyboard, which it takes from sway's.
keyboard_on_seat
# Weston runs without an X server of its own: one would race the other
# tests' X servers for a display number. The game's DISPLAY is sway's
# Xwayland, which it does not use once it has chosen Wayland.
"${session[@]}" weston --backend=wayland-backend.so --use-pixman --socket=weston-1 \
  --width=1000 --height=800 --no-config --log="$WORK/weston.log" &
OTHER_PID=$!
wait_until '[ -S "$WORK/runtime/weston-1" ] && [ -n "$(sway_window "$OTHER_PID")" ]' 60 ||
  fail "weston did not start: $(tail -n 5 "$WORK/weston.log")"
# Weston's window on sway's screen: its middle, and how far one may go from it
# and still be on weston's own screen.
read -r MID_X MID_Y <<<"$(sway_window "$OTHER_PID" |
  jq -r '"\(.rect.x + .window_rect.x + (.window_rect.width / 2 | floor)) \(.rect.y + .window_rect.y + (.window_rect.height / 2 | floor))"')"
REACH_X=440
REACH_Y=340
echo "weston: its window's middle at ($MID_X, $MID_Y) on sway's screen"

WIN=""
"${as_player[@]}" WAYLAND_DISPLAY=weston-1 "DISPLAY=$X_DISPLAY" WAYLAND_DEBUG=client VORLEN_REPORT_SHOWN=1 \
  "$WORK/vorlen" >"$WORK/stdout.log" 2>"$WORK/stderr.log" &
GAME_PID=$!
wait_until 'grep -q "^shown" "$WORK/stdout.log" || ! kill -0 "$GAME_PID" 2>/dev/null' "$START_TIMEOUT" ||
  fail "the game did not show its window on weston"
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended at start on weston: $(grep -v '^\[' "$WORK/stderr.log")"
grep -q 'xdg_wm_base@[0-9]*\.get_xdg_surface' "$WORK/stderr.log" ||
  fail "on weston's session the game did not run on Wayland itself"

# Weston places the window where it likes: its client area is found on the
# screen as the title screen's ground (#323232) within weston's screen. It is
# narrower and lower than on sway by the frame Qt draws (3 pixels at the
# sides and the bottom, a title bar of 30): the game's window is 740 x 600
# pixels with its frame, as on an X desktop.
# Weston zooms a new window in: the ground is measured once it has its full
# width.
ground() {
  read -r WIN_W WIN_H WIN_X WIN_Y <<<"$("${session[@]}" grim -g "$((MID_X - REACH_X)),$((MID_Y - REACH_Y)) $((2 * REACH_X))x$((2 * REACH_Y))" - |
    convert png:- -fill black +opaque '#323232' -fill white -opaque '#323232' -trim -format '%w %h %X %Y' info:)"
  [ "$WIN_W" = $((${CLIENT_SIZE% *} - 6)) ]
}
wait_until ground ||
  fail "the game's ground on weston is $WIN_W pixels wide, not that of a window ${CLIENT_SIZE% *} wide in Qt's frame"
WIN_X=$((MID_X - REACH_X + WIN_X)) WIN_Y=$((MID_Y - REACH_Y + WIN_Y))
echo "the game's client area on weston at ($WIN_X, $WIN_Y) of sway's screen, its ground ${WIN_W}x$WIN_H"
# 开始游戏 clicked: the first click on the window (weston holds a pointer only
# in a window it has seen clicked) starts a run.
click_at "${START[@]}"
wait_until 'grep -q "zwp_pointer_constraints_v1@[0-9]*\.confine_pointer(" "$WORK/stderr.log"' ||
  fail "after 开始游戏 on weston the game did not ask for the pointer to be held"
# Two locks with a hint bring the pointer down: the hold's own, from 开始游戏
# to the band's nearest point (3 pixels right of its middle), then, as the
# start blink ends, the one to the band's middle. Weston draws its arrow
# there once it has had the second, a frame or two later.
locks() { grep -c "zwp_pointer_constraints_v1@[0-9]*\.lock_pointer(" "$WORK/stderr.log"; }
wait_until '[ "$(locks)" -ge 2 ]' ||
  fail "the game did not bring the pointer to the band as play began on weston ($(locks) lock(s) asked for)"
# (The band lies where it does on sway, but for the frame Qt draws: the game
# places it from the window's outer edges, as on an X desktop. Its middle is
# checked against the band as found below.)
read -r left right _ <<<"$BAND_PLACE"
middle=$((WIN_X + (left + right) / 2 - (${CLIENT_SIZE% *} - WIN_W) / 2))
TIP=""
wait_until 'TIP=$(arrow_tip $((WIN_X - 30)) $((WIN_Y + 515)) $((WIN_W + 60)) 70); [ -n "$TIP" ] &&
            read -r brought_x brought_y <<<"$TIP" && [ $((brought_x - middle)) -ge -2 ] && [ $((brought_x - middle)) -le 2 ]' ||
  fail "after the start blink weston draws the game pointer at (${TIP:-nowhere below the paddle}), not at the band's middle (column $middle)"
echo "the pointer brought to ($((brought_x - WIN_X)), $((brought_y - WIN_Y))) of the client area"
# Held: sent to each corner of weston's screen, the pointer is drawn at the
# band's nearer end; the band is as long as on sway, and the pointer was
# brought to its middle.
FAR_LEFT=$((MID_X - REACH_X)) FAR_TOP=$((MID_Y - REACH_Y)) FAR_RIGHT=$((MID_X + REACH_X)) FAR_BOTTOM=$((MID_Y + REACH_Y))
MIDDLE_X=$MID_X MIDDLE_Y=$MID_Y
RELATIVE_MOVES=0 # sway's pointer is not held by weston: it would leave weston's window
learn_band
read -r left right _ <<<"$BAND_PLACE"
[ $((BAND_RIGHT - BAND_LEFT)) = $((right - left)) ] ||
  fail "the band on weston is $((BAND_RIGHT - BAND_LEFT)) pixels long, on sway $((right - left))"
middle=$(((BAND_LEFT + BAND_RIGHT) / 2))
[ $((brought_x - middle)) -ge -2 ] && [ $((brought_x - middle)) -le 2 ] &&
  [ $((brought_y - BAND_ROW)) -ge -2 ] && [ $((brought_y - BAND_ROW)) -le 2 ] ||
  fail "the pointer was brought to ($brought_x, $brought_y), not to the band's middle ($middle, $BAND_ROW)"
wl_held "on weston"
# The paddle follows the pointer to the band's left end; a click launches the ball.
wait_until 'pointer move "$MID_X" "$MID_Y"; pointer move $FAR_LEFT "$MID_Y"; wl_paddle_at 30 && ! wl_paddle_at 370' ||
  fail "the paddle does not follow the pointer on weston"
wl_ball_on_paddle || fail "the ball is not on the paddle on weston"
click
wait_until '! wl_ball_on_paddle' || fail "a click did not launch the ball on weston"
kill -TERM "$GAME_PID"
wait_exit "SIGTERM on weston"
others=$(grep -v -e '^\[' -e '^vorlen: no sound' "$WORK/stderr.log" || true)
[ -z "$others" ] || fail "on weston the game said on standard error: $others"
echo PASS
