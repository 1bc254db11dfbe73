#!/usr/bin/env bash
# A round through the real game: start, the bricks of level 1 after the blink,
# a click launches the ball, F3 pauses, Esc opens the menu and "取消" closes
# it, F4 returns to the title screen.
source "$(dirname "$0")/lib.sh"

# The colour of one pixel of the game window's client area (logical pixels).
pixel() {
  import -window "$WIN" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-F]\{6\}'
}
# Counts pixels of pure red (the GAME captions) in a band of the window.
red_pixels() {
  import -window "$WIN" -crop "$1x$2+$3+$4" -depth 8 txt:- 2>/dev/null | grep -c '#FF0000' || true
}
# A fingerprint of the field between the bricks and the status bar, where the ball flies.
ball_place() {
  import -window "$WIN" -crop 740x200+0+320 -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32
}

start_game
[ "$(pixel 100 100)" = "#323232" ] || fail "background is not RGB(50, 50, 50): $(pixel 100 100)"
# "开始游戏": the first title button, centred at (5550, 4227) twips.
click_twips 5550 4227
# A brick of row 1, column 1 (80..1440 x 735..1065 twips) is on the field.
wait_until '[ "$(pixel 40 60)" != "#323232" ]' || fail "no brick of level 1 on the field"
sleep 2.2  # the start blink

# The pointer is held on the band's row, 50 pixels above the window's lower edge,
# against absolute and relative moves.
row=$((WIN_Y + 550))
for move in "mousemove 5 5" "mousemove 1200 1000" "mousemove_relative -- 0 -300"; do
  eval "$(xdotool $move getmouselocation --shell)"
  [ "$Y" = "$row" ] || fail "pointer left its band after '$move': y=$Y, band row $row"
  [ "$X" -ge $((WIN_X + 10)) ] && [ "$X" -lt $((WIN_X + 730)) ] || fail "pointer x=$X outside the band"
done

# Another window in front: the pointer is free; the game in front again: held
# again within a second (its pointer timer renews the band).
other_name="vorlen-other-$$"
xev -name "$other_name" -geometry 200x100+0+0 >/dev/null 2>&1 &
OTHER_PID=$!
OTHER=""
wait_until 'OTHER=$(xdotool search --name "^$other_name\$" 2>/dev/null | head -n1); [ -n "$OTHER" ]' ||
  fail "no other window"
xdotool windowfocus --sync "$OTHER"
sleep 0.3
eval "$(xdotool mousemove 7 9 getmouselocation --shell)"
[ "$X,$Y" = "7,9" ] || fail "pointer still held with another window in front: $X,$Y"
kill "$OTHER_PID"
xdotool windowfocus --sync "$WIN"
wait_until 'eval "$(xdotool mousemove 5 5 getmouselocation --shell)"; [ "$Y" = "$row" ]' ||
  fail "the band did not come back with the game in front"

# Launch: the ball leaves the paddle.
before=$(ball_place)
xdotool mousemove --window "$WIN" 370 540 click 1
sleep 0.4
after=$(ball_place)
[ -n "$before" ] && [ "$before" != "$after" ] || fail "the ball did not move after the click ($before -> $after)"

# F3: GAME PAUSE shows (red caption around the middle of the field).
press F3
wait_until '[ "$(red_pixels 740 60 0 300)" -gt 50 ]' || fail "no GAME PAUSE after F3"
paused_at=$(ball_place)
sleep 0.3
[ "$(ball_place)" = "$paused_at" ] || fail "the ball moved during the pause"

# Esc: the menu opens; "取消" (its fourth button) closes it and the game is still paused.
press Escape
MENU=""
for _ in $(seq 50); do
  MENU=$(xdotool search --name '^Form1$' 2>/dev/null | head -n1 || true)
  [ -n "$MENU" ] && break
  sleep 0.1
done
[ -n "$MENU" ] || fail "the Esc menu did not open"
xdotool mousemove --window "$MENU" 84 158 click 1
wait_until '! xdotool search --onlyvisible --name "^Form1\$" >/dev/null 2>&1' ||
  fail "the menu is still open after 取消"
[ "$(red_pixels 740 60 0 300)" -gt 50 ] || fail "the game is no longer paused after the menu"

# F4: back to the title screen (the title picture and buttons show again).
sleep 0.3
press F4
wait_until '[ "$(pixel 40 60)" = "#323232" ]' || fail "bricks still on the field after F4"
[ "$(red_pixels 740 60 0 300)" -eq 0 ] || fail "GAME PAUSE still shows on the title screen"
[ "$(pixel 320 282)" != "#323232" ] || fail "no title buttons after F4"

xdotool mousemove --window "$WIN" 370 387 click 1
wait_exit
# The pointer is free again once the game has gone.
eval "$(xdotool mousemove 7 9 getmouselocation --shell)"
[ "$X,$Y" = "7,9" ] || fail "pointer still held after exit: $X,$Y"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
echo PASS
