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
start_sway
# Weston holds the pointer only for a window with the keyboard focus: its seat
# needs a keyboard, which it takes from sway's.
keyboard_on_seat
start_weston
echo "weston: its window's middle at ($MID_X, $MID_Y) on sway's screen"

WIN=""
start_game_on_weston
grep -q 'xdg_wm_base@[0-9]*\.get_xdg_surface' "$WORK/stderr.log" ||
  fail "on weston's session the game did not run on Wayland itself"
find_game_on_weston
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
