#!/usr/bin/env bash
# The game on a Wayland session as a desktop starts it (WAYLAND_DISPLAY and
# DISPLAY both set): the sway compositor run headless, with Xwayland, as an
# unprivileged user; the game chooses Wayland itself, since sway can hold
# the pointer (zwp_pointer_constraints_v1). The pointer is moved and clicked
# by a pointer device of the compositor's own (virtual_pointer), keys are
# pressed by a virtual keyboard (wtype), and where the compositor draws its
# pointer is read from the screen (grim -c): the arrow the player sees.
#
# Checked: in play a pointer sent to each corner of the screen is drawn at
# the band's nearer end, not at the window's corner, and a click launches
# the ball; a ball handed back brings the pointer to the band's middle;
# free under each pop-up window (the About box, the Esc menu, the settings
# dialog over it, the end-of-run prompt); free while another program's new
# window has the focus and held again when the game has it back; free after
# F4, after the window is closed and after SIGTERM; held again after each.
# Nothing is said on standard error but the sound's line.
#
# A window of another program (xev, through Xwayland, tiled under the game's
# floating window) covers the screen, so that a free pointer sent to a corner
# of the screen is seen exactly there by Xwayland, and drawn there.
#
# Usage: session.sh <game> <virtual_pointer>   (SCALE=2: see scale.sh)
source "$(dirname "$0")/lib.sh"

start_sway
start_backdrop
keyboard_on_seat
# said_only_sound <what>: the game said nothing on standard error but the sound's line.
said_only_sound() {
  local others
  others=$(grep -v '^vorlen: no sound' "$WORK/stderr.log" || true)
  [ -z "$others" ] || fail "$1: the game said on standard error: $others"
}

WAY=wl_
start_wl_game
echo "game window at ($WIN_X, $WIN_Y), ${WIN_W}x$WIN_H, on Wayland itself"
free "on the title screen"

walk_about_box

# 开始游戏: a run starts and the pointer is held in the band, below the
# paddle and inside the window.
click_at "${START[@]}"
wait_until wl_bricks_shown || fail "no bricks after 开始游戏"
learn_band
[ $((BAND_LEFT - WIN_X)) -ge 0 ] && [ $((BAND_LEFT - WIN_X)) -lt 40 ] &&
  [ $((BAND_RIGHT - WIN_X)) -gt 700 ] && [ $((BAND_RIGHT - WIN_X)) -lt "$WIN_W" ] &&
  [ $((BAND_ROW - WIN_Y)) -gt 514 ] && [ $((BAND_ROW - WIN_Y)) -lt "$WIN_H" ] ||
  fail "the band ($BAND_LEFT..$BAND_RIGHT, row $BAND_ROW) is not below the paddle in the window at ($WIN_X, $WIN_Y)"
BAND=("$((BAND_LEFT - WIN_X))" "$((BAND_RIGHT - WIN_X))" "$((BAND_ROW - WIN_Y))")
wl_held "in play"

# The start blink is over once the paddle (rows 500..514, centred until then)
# follows the pointer to the band's left end.
wait_until 'pointer move $((SCREEN_W / 2)) $((SCREEN_H / 2)); pointer move 0 0; wl_paddle_at 30 && ! wl_paddle_at 370' ||
  fail "the paddle does not follow the pointer to the band's left end after the start blink"

walk_esc_menu

walk_other_window

walk_f4

# A second run: after the start blink, a click with the pointer at the
# band's right end (sent to the screen's top-right corner) launches the ball.
click_at "${START[@]}"
wait_until wl_bricks_shown || fail "no bricks after 开始游戏 the second time"
wl_held "in the second run"
wait_until 'pointer move $((SCREEN_W / 2)) $((SCREEN_H / 2)); pointer move 0 0; wl_paddle_at 30 && ! wl_paddle_at 370' ||
  fail "the paddle does not follow the pointer after the start blink of the second run"
wait_until 'pointer move $((SCREEN_W / 2)) $((SCREEN_H / 2)); pointer move $((SCREEN_W - 1)) 0; tip_at $BAND_RIGHT $BAND_ROW' ||
  fail "the pointer sent to the top-right corner is drawn at (${TIP:-nowhere near the band}), not at the band's right end"
wl_ball_on_paddle || fail "the ball is not on the paddle before the launch"
click
wait_until '! wl_ball_on_paddle' || fail "a click with the pointer at the band's end did not launch the ball"
wl_held "with the ball in flight"

# The run lost: each ball is launched from the band's left end and the paddle
# waits at its right end, until the six are gone. Each ball handed back
# brings the pointer (and the paddle) to the band's middle, the game's own
# move. The end-of-run prompt then comes up, the pointer is free under it,
# and 继续 starts a new run, held.
BAND_MIDDLE=$((WIN_X + 370))
# Each ball handed back: is the pointer drawn at the band's middle, over the paddle?
CENTRED=0
ball_back() {
  if tip_at "$BAND_MIDDLE" "$BAND_ROW" && wl_paddle_at 370 && ! wl_paddle_at 700; then
    CENTRED=$((CENTRED + 1))
  fi
}
started=$(now_ms)
lose_the_run
echo "the run was lost in $((($(now_ms) - started) / 1000)) s; the pointer was seen brought to the band's middle $CENTRED times"
[ "$CENTRED" -gt 0 ] || fail "no ball handed back brought the pointer to the band's middle ($BAND_MIDDLE, $BAND_ROW)"
walk_prompt_continue

sway_msg "[con_id=$WIN_CON] kill" >/dev/null
wait_exit "closing the window"
said_only_sound "closing the window"
free "after the window was closed"

# SIGTERM in play: the game ends, free.
start_wl_game
BAND_LEFT=$((WIN_X + BAND[0])) BAND_RIGHT=$((WIN_X + BAND[1])) BAND_ROW=$((WIN_Y + BAND[2]))
click_at "${START[@]}"
wait_until wl_bricks_shown || fail "no bricks after 开始游戏 in the third run"
wl_held "in the third run"
kill -TERM "$GAME_PID"
wait_exit "SIGTERM"
free "after SIGTERM"

said_only_sound "SIGTERM"
echo PASS
