#!/usr/bin/env bash
# A round through the real game: start, the bricks of level 1, the pointer held
# in its band, another window in front pauses the run and F3 resumes it, a
# click launches the ball, F3 pauses it in flight, Esc opens the menu and
# "取消" closes it, F4 returns to the title screen.
source "$(dirname "$0")/lib.sh"

# The colour of one pixel of the game window's client area (logical pixels).
pixel() {
  import -window "$WIN" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-F]\{6\}'
}
# count_pixels <width> <height> <left> <top> <re> [<but re>]: counts the pixels of
# a rectangle of the window whose colour (#RRGGBB) matches a regular expression
# (and not the second one).
count_pixels() {
  import -window "$WIN" -crop "$1x$2+$3+$4" -depth 8 -format %c histogram:info:- 2>/dev/null |
    awk -v re="$5" -v but="${6:-^$}" '$0 ~ re && $0 !~ but { n += $1 } END { print n + 0 }'
}
# Counts pixels of pure red (the GAME captions) in a band of the window.
red_pixels() { count_pixels "$1" "$2" "$3" "$4" '#FF0000'; }
# Whether the paddle (rows 500..514 of the client area) covers column x.
paddle_at() { [ "$(pixel "$1" 507)" != "#323232" ]; }
# A fingerprint of the field above the status bar (whose clock runs on its own).
field_print() {
  import -window "$WIN" -crop "${WIN_W}x520+0+0" -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32
}
# A fingerprint of the status bar, whose last panel is the run clock.
status_print() {
  import -window "$WIN" -crop "${WIN_W}x$((WIN_H - 520))+0+520" -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32
}
# Counts the ball's pixels (the default ball is cyan: little red, much green
# and blue) in the field above the rows where the ball rides on the paddle.
ball_in_flight_pixels() { count_pixels "$WIN_W" 483 0 0 '#[0-7][0-9A-F][A-F][0-9A-F][A-F][0-9A-F] '; }
# Whether the ball rides on the paddle: it then fills part of the rows just above
# the paddle (483..499, across the field), which the paddle itself (from row
# 500 down) never enters.
ball_on_paddle() { [ "$(count_pixels "$WIN_W" 17 0 483 '#' '#323232')" -gt 20 ]; }

start_game
[ "$(pixel 100 100)" = "#323232" ] || fail "background is not RGB(50, 50, 50): $(pixel 100 100)"
# "开始游戏": the first title button, centred at (5550, 4227) twips. A brick of
# row 1, column 1 (80..1440 x 735..1065 twips) comes on the field.
click_twips_until 5550 4227 '[ "$(pixel 40 60)" != "#323232" ]' "no brick of level 1 on the field"

# The pointer is held on the band's row, 50 pixels above the window's lower
# edge (the frame's, under a window manager), against absolute and relative moves.
# The frame is measured afresh each time: a window manager may still be
# settling the frame and the window's place just after the start.
pointer_in_band() {
  window_position
  row=$((FRAME_Y + FRAME_H - 50))
  eval "$(xdotool mousemove 5 5 getmouselocation --shell)"
  [ "$Y" = "$row" ]
}
wait_until pointer_in_band ||
  fail "the pointer is not held in its band after the start: y=$Y, band row $row" \
    "(frame $FRAME_X,$FRAME_Y ${FRAME_W}x$FRAME_H)"
# After the start blink the paddle follows the pointer.
# (Two moves each time: a move to where the pointer already is reports nothing.)
wait_until 'xdotool mousemove --window "$WIN" 130 540 mousemove --window "$WIN" 100 540 &&
            paddle_at 100 && ! paddle_at 370' ||
  fail "the paddle does not follow the pointer after the start blink: pointer at" \
    "$(xdotool getmouselocation), paddle rows at x=100 $(pixel 100 507), x=370 $(pixel 370 507)"
for move in "mousemove 5 5" "mousemove 1200 1000" "mousemove_relative -- 0 -300"; do
  eval "$(xdotool $move getmouselocation --shell)"
  [ "$Y" = "$row" ] || fail "pointer left its band after '$move': y=$Y, band row $row"
  [ "$X" -ge $((FRAME_X + 10)) ] && [ "$X" -lt $((FRAME_X + FRAME_W - 10)) ] || fail "pointer x=$X outside the band"
done

# Another window in front: the pointer is free and the run waits (GAME PAUSE,
# the field and the run clock standing still); the game in front again: held
# again within a second (its pointer timer renews the band), still paused
# until F3.
other_name="vorlen-other-$$"
xev -name "$other_name" -geometry 200x100+0+0 >/dev/null 2>&1 &
OTHER_PID=$!
OTHER=""
wait_until 'OTHER=$(xdotool search --name "^$other_name\$" 2>/dev/null | head -n1); [ -n "$OTHER" ]' ||
  fail "no other window"
bring_to_front "$OTHER"
wait_until 'eval "$(xdotool mousemove 7 9 getmouselocation --shell)"; [ "$X,$Y" = "7,9" ]' ||
  fail "pointer still held with another window in front: $X,$Y"
wait_until '[ "$(red_pixels 740 60 0 300)" -gt 50 ]' || fail "no GAME PAUSE with another window in front"
away_at=$(field_print)$(status_print)
sleep 1.2 # the run clock would have shown another second by now
[ "$(field_print)$(status_print)" = "$away_at" ] ||
  fail "the field or the run clock moved with another window in front"
kill "$OTHER_PID"
bring_to_front "$WIN"
wait_until pointer_in_band || fail "the band did not come back with the game in front"
[ "$(red_pixels 740 60 0 300)" -gt 50 ] || fail "the pause ended by itself when the game came back"
xdotool windowfocus --sync "$WIN"
xdotool key F3
wait_until '[ "$(red_pixels 740 60 0 300)" -eq 0 ]' || fail "GAME PAUSE still shows after F3"

# Launch, and F3 0.15 s later, with the ball on its way: the field then stands
# still with GAME PAUSE (red caption around the middle of the field) and the ball
# in flight. Up from the paddle, off a brick and back down takes the ball some
# 0.45 s, so it is in flight at the pause as long as the game sees the two
# inputs at least 20 ms and at most 0.4 s apart.
xdotool mousemove --window "$WIN" 370 540
ball_on_paddle || fail "the ball is not on the paddle before the launch"
xdotool windowfocus --sync "$WIN"
xdotool click 1 sleep 0.15 key F3
wait_until '[ "$(red_pixels 740 60 0 300)" -gt 50 ]' || fail "no GAME PAUSE after F3"
wait_until '! ball_on_paddle && [ "$(ball_in_flight_pixels)" -gt 100 ]' ||
  fail "the ball is not in flight at the pause (it shows $(ball_in_flight_pixels) pixels above the paddle)"
paused_at=$(field_print)
sleep 0.3 # the ball would have moved some 30 steps by now
[ "$(field_print)" = "$paused_at" ] || fail "the field moved during the pause"
paused_red=$(red_pixels 740 60 0 300)

# Esc: the menu opens; "取消" (its fourth button) closes it and the game is still paused.
press Escape
MENU=""
wait_until 'MENU=$(popup_window); [ -n "$MENU" ]' ||
  fail "the Esc menu did not open"
click_until "$MENU" 84 158 '[ -z "$(popup_window)" ]' \
  "the menu is still open after 取消"
# Once the game has repainted where the menu stood, the whole caption is there again.
wait_until '[ "$(red_pixels 740 60 0 300)" = "$paused_red" ]' ||
  fail "the game is no longer paused after the menu: $(red_pixels 740 60 0 300) red pixels, $paused_red before"

# F4, with nobody putting the keyboard focus back on the game: a player closes
# the menu and goes on with the keys. Back to the title screen (the title
# picture and buttons show again).
wait_until game_has_focus || fail "the keyboard focus did not come back to the game after the menu"
press_no_focus F4
wait_until '[ "$(pixel 40 60)" = "#323232" ]' || fail "bricks still on the field after F4"
wait_until '[ "$(red_pixels 740 60 0 300)" -eq 0 ]' || fail "GAME PAUSE still shows on the title screen"
wait_until '[ "$(pixel 320 282)" != "#323232" ]' || fail "no title buttons after F4"

click_until "$WIN" 370 387 '! kill -0 "$GAME_PID" 2>/dev/null' "the game did not exit after 退出游戏"
wait_exit
# The pointer is free again once the game has gone.
eval "$(xdotool mousemove 7 9 getmouselocation --shell)"
[ "$X,$Y" = "7,9" ] || fail "pointer still held after exit: $X,$Y"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
echo PASS
