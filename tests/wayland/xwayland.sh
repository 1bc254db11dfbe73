#!/usr/bin/env bash
# The game on a Wayland session run through Xwayland, the way it plays where
# the compositor cannot hold the pointer itself or Qt's Wayland platform is
# missing (forced here with QT_QPA_PLATFORM=xcb): the sway compositor (run
# headless, with Xwayland) as an unprivileged user, and the pointer moved
# and clicked by a pointer device of the compositor's own (virtual_pointer),
# so that every move reaches the game through the compositor and the
# pointer's place is the compositor's. Keys (Esc, F4) are pressed into
# Xwayland with xdotool.
#
# Seen through Xwayland: the pointer is held in the paddle's band in play (a
# move to a corner of the screen leaves it at the band's nearer end, and a
# click there launches the ball); free under each pop-up window (the About
# box, the Esc menu, the settings dialog over it, the end-of-run prompt);
# free while another program's new window has the focus and held again when
# the game has it back; free after F4, after the window is closed and after
# SIGTERM.
#
# Where the pointer is, is read from Xwayland (xdotool), and what the player
# sees from the compositor's screen (grim). A window of another program (xev,
# tiled under the game's floating window) covers the screen, so that a free
# pointer sent to a corner of the screen is seen exactly there, as on a plain
# X server. (Xwayland holds its own pointer in the band but asks the
# compositor to hold the compositor's only inside the whole window, so the
# arrow the player sees is not checked here: session.sh checks it on Wayland
# itself.)
#
# Usage: xwayland.sh <game> <virtual_pointer>
source "$(dirname "$0")/lib.sh"

start_sway

start_backdrop

# --- Through Xwayland -------------------------------------------------------
start_x_game
echo "game window $WIN at ($WIN_X, $WIN_Y), run through Xwayland"
free "on the title screen"

walk_about_box

# 开始游戏: a run starts and the pointer is held; where the band lies is
# learned from the first move to the top-left corner.
click_at "${START[@]}"
wait_until bricks_shown || fail "no bricks after 开始游戏"
send_and_see 0 0 '[ "$WINDOW" = "$WIN" ] && [ "$Y" -gt $((WIN_Y + 500)) ] && [ "$X" -lt $((WIN_X + 40)) ]' ||
  fail "after 开始游戏 the pointer sent to the top-left corner is at ($X, $Y) over window $WINDOW"
BAND_LEFT=$X
BAND_ROW=$Y
send_and_see $((SCREEN_W - 1)) $((SCREEN_H - 1)) '[ "$Y" = "$BAND_ROW" ] && [ "$X" -gt $((WIN_X + 700)) ]' ||
  fail "the pointer sent to the bottom-right corner is at ($X, $Y), off the band's row $BAND_ROW"
BAND_RIGHT=$X
[ "$BAND_ROW" -lt $((WIN_Y + 600)) ] && [ "$BAND_RIGHT" -lt $((WIN_X + 740)) ] ||
  fail "the band ($BAND_LEFT..$BAND_RIGHT, row $BAND_ROW) is not inside the window at ($WIN_X, $WIN_Y)"
echo "band: columns $BAND_LEFT..$BAND_RIGHT of row $BAND_ROW"
held "in play"

# The start blink is over once the paddle (rows 500..514, centred until then)
# follows the pointer to the band's left end; Esc opens no menu before.
wait_until 'send_and_see 0 0 true; paddle_at 30 && ! paddle_at 370' ||
  fail "the paddle does not follow the pointer to the band's left end after the start blink"

walk_esc_menu

walk_other_window

walk_f4

# A second run, played to its end; then the window closed (sway's kill asks
# the window to close) in play: the game ends, free.
click_at "${START[@]}"
wait_until bricks_shown || fail "no bricks after 开始游戏 the second time"
held "in the second run"
# After the start blink, a click with the pointer at the band's right end
# (sent to the screen's top-right corner) launches the ball.
wait_until 'send_and_see 0 0 true; paddle_at 30 && ! paddle_at 370' ||
  fail "the paddle does not follow the pointer after the start blink of the second run"
send_and_see $((SCREEN_W - 1)) 0 '[ "$X $Y" = "$BAND_RIGHT $BAND_ROW" ]' ||
  fail "the pointer sent to the top-right corner is at ($X, $Y), not at the band's right end"
ball_on_paddle || fail "the ball is not on the paddle before the launch"
click
wait_until '! ball_on_paddle' || fail "a click with the pointer at the band's end did not launch the ball"
held "with the ball in flight"

# The run lost: each ball is launched from the band's left end and the paddle
# waits at its right end, until the six are gone; the end-of-run prompt then
# comes up, the pointer is free under it, and 继续 starts a new run, held.
started=$(now_ms)
lose_the_run
echo "the run was lost in $((($(now_ms) - started) / 1000)) s"
walk_prompt_continue

sway_msg '[title="^Vorlen$"] kill' >/dev/null
wait_exit "closing the window"
free "after the window was closed"

# SIGTERM in play: the game ends, free.
start_x_game
click_at "${START[@]}"
wait_until bricks_shown || fail "no bricks after 开始游戏 in the third run"
held "in the third run"
kill -TERM "$GAME_PID"
wait_exit "SIGTERM"
free "after SIGTERM"

echo PASS
