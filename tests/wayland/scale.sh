#!/usr/bin/env bash
# The game on a HiDPI screen of a Wayland session: sway's output at scale 2
# (its logical size that of session.sh's screen), the game started as a
# desktop starts it. On Wayland itself the game draws at the screen's own
# scale: of the dark runs of the status bar's text, as the screen has them
# in device pixels, many are one device pixel wide (an enlarged picture has
# none). The window's logical size and the band are those at scale 1, the
# band is held (a pointer sent to each corner is drawn at its nearer end),
# the paddle follows the pointer and a click launches the ball.
#
# Usage: scale.sh <game> <virtual_pointer>
SCALE=2
source "$(dirname "$0")/lib.sh"

start_sway
keyboard_on_seat
start_wl_game
echo "game window at ($WIN_X, $WIN_Y), ${WIN_W}x$WIN_H logical pixels, on Wayland itself at scale $SCALE"
[ "$WIN_W $WIN_H" = "$CLIENT_SIZE" ] ||
  fail "at scale $SCALE the window's client area is ${WIN_W}x$WIN_H logical pixels, not as at scale 1 ($CLIENT_SIZE)"
read -r thin runs <<<"$(thin_dark_share)"
echo "status bar text: $thin % of $runs dark runs are one device pixel wide"
[ "$runs" -gt 20 ] || fail "no text in the status bar to measure ($runs dark runs)"
[ "$thin" -ge 25 ] || fail "at scale $SCALE the status bar's text is not drawn at the screen's scale: $thin % of its dark runs are one device pixel wide"

click_at "${START[@]}"
wait_until wl_bricks_shown || fail "no bricks after 开始游戏"
learn_band
[ "$((BAND_LEFT - WIN_X)) $((BAND_RIGHT - WIN_X)) $((BAND_ROW - WIN_Y))" = "$BAND_PLACE" ] ||
  fail "at scale $SCALE the band is at columns $((BAND_LEFT - WIN_X))..$((BAND_RIGHT - WIN_X)) of row $((BAND_ROW - WIN_Y)), not as at scale 1 ($BAND_PLACE)"
wl_held "in play at scale $SCALE"
wait_until 'pointer move $((SCREEN_W / 2)) $((SCREEN_H / 2)); pointer move 0 0; wl_paddle_at 30 && ! wl_paddle_at 370' ||
  fail "the paddle does not follow the pointer to the band's left end after the start blink"
wl_ball_on_paddle || fail "the ball is not on the paddle before the launch"
click
wait_until '! wl_ball_on_paddle' || fail "a click did not launch the ball"
kill -TERM "$GAME_PID"
wait_exit "SIGTERM"
others=$(grep -v '^vorlen: no sound' "$WORK/stderr.log" || true)
[ -z "$others" ] || fail "the game said on standard error: $others"
echo PASS
