#!/usr/bin/env bash
# The game killed outright (SIGKILL) in the middle of a level, with the pointer
# held in its band: the pointer is free again and Config.ini is as it was.
source "$(dirname "$0")/lib.sh"

# Settings of a player, written the way the game writes them.
printf '[Config]\r\nballColor=4\r\nboardStyle=6\r\nsoundeffect=0\r\ngamemode=1\r\n' >"$WORK/Config.ini"
cp "$WORK/Config.ini" "$WORK/Config.before"

pointer_held() {
  eval "$(xdotool mousemove 7 9 getmouselocation --shell)"
  [ "$X,$Y" != "7,9" ]
}

# The colour of one pixel of the game window's client area (logical pixels).
pixel() {
  import -window "$WIN" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-F]\{6\}'
}
# Whether the paddle (rows 500..514 of the client area) covers column x.
paddle_at() { [ "$(pixel "$1" 507)" != "#323232" ]; }

start_game
# "开始游戏": the pointer is held on the paddle's band from the start of the level,
# through the start blink.
click_until "$WIN" 370 282 pointer_held "the pointer is not held after 开始游戏"
# After the start blink the paddle follows the pointer: the level is in play.
# (Two moves each time: a move to where the pointer already is reports nothing.)
wait_until 'xdotool mousemove --window "$WIN" 130 540 mousemove --window "$WIN" 100 540 &&
            paddle_at 100 && ! paddle_at 370' ||
  fail "the paddle does not follow the pointer after the start blink: pointer at" \
    "$(xdotool getmouselocation), paddle rows at x=100 $(pixel 100 507), x=370 $(pixel 370 507)"
pointer_held || fail "the pointer is not held during play, so the kill proves nothing"

kill -KILL "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=""

# The X server drops a dead client's grab at once; allow it a moment all the same.
wait_until 'eval "$(xdotool mousemove 7 9 getmouselocation --shell)"; [ "$X,$Y" = "7,9" ]' ||
  fail "the pointer is still held after the kill: $X,$Y"
cmp -s "$WORK/Config.ini" "$WORK/Config.before" ||
  fail "Config.ini changed: $(cat -A "$WORK/Config.ini")"
temps=$(find "$WORK" -maxdepth 1 -name '.Config.ini.*' | wc -l)
[ "$temps" = 0 ] || fail "$temps temporary files left beside Config.ini"
echo PASS
