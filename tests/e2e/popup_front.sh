#!/usr/bin/env bash
# A pop-up stays in front with the keyboard when the player clicks the game's
# field beside it, on an X server with no window manager and under openbox
# (the harness runs the script both ways). For each pop-up of the table the
# screen over the game window is read (import) with the pop-up just opened,
# the field beside it is clicked, and the screen must come back to that
# picture. Then a key (xdotool, to wherever the keyboard is) reaches the
# pop-up: Tab moves its focus (its picture changes), and the key that
# chooses in it closes it and the game acts on the choice.
#
# The pop-ups: the About box and the settings dialog over the title screen,
# the Esc menu in play and the end-of-run prompt.
source "$(dirname "$0")/lib.sh"

where="${E2E_WM:-no window manager}"
# Where on the field the player clicks: its top-left part, beside every pop-up.
FIELD=(30 40)

# The screen over the game window, its frame included, read into a file.
shot() { import -window root -crop "${FRAME_W}x$FRAME_H+$FRAME_X+$FRAME_Y" -depth 8 "png:$1" 2>/dev/null; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# still_shot <file>: the screen, once two reads in a row agree.
still_shot() {
  wait_until 'shot "$WORK/now.png" && [ -s "$WORK/last.png" ] && same "$WORK/now.png" "$WORK/last.png" ||
              { mv "$WORK/now.png" "$WORK/last.png"; false; }' || fail "$where: the screen does not stand still"
  mv "$WORK/now.png" "$1"
  rm -f "$WORK/last.png"
}

# The game's pop-ups now showing: its visible windows but the game window
# (and a window manager's 1 x 1 helper of the game's).
popup_count() {
  local n=0 w
  for w in $(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '.' 2>/dev/null); do
    [ "$w" != "$WIN" ] || continue
    [ "$(xwininfo -id "$w" 2>/dev/null | sed -n 's/^ *Width: *//p')" -gt 1 ] && n=$((n + 1))
  done
  echo "$n"
}
popups_are() { [ "$(popup_count)" -eq "$1" ]; }

# in_front <what> [<tab>]: the pop-up just opened is in front after a click
# on the field beside it, and has the keyboard: with <tab> (a pop-up of more
# than one button) Tab changes its picture.
in_front() {
  xdotool mousemove --window "$WIN" "${FIELD[@]}"
  still_shot "$WORK/popup.png"
  xdotool click 1
  wait_until 'shot "$WORK/now.png" && same "$WORK/now.png" "$WORK/popup.png"' ||
    fail "$where, $1: after a click on the field beside it the screen no longer shows the pop-up as it was"
  [ -n "${2:-}" ] || return 0
  xdotool key Tab
  wait_until 'shot "$WORK/now.png" && ! same "$WORK/now.png" "$WORK/popup.png"' ||
    fail "$where, $1: Tab pressed after the click on the field did not reach the pop-up"
}

# Whether the ball rides on the paddle (it fills part of the rows just above it).
ball_on_paddle() {
  [ "$(import -window "$WIN" -crop 740x17+0+483 -depth 8 -format %c histogram:info:- 2>/dev/null |
    awk '$0 !~ /#323232/ { n += $1 } END { print n + 0 }')" -gt 20 ]
}
bricks_shown() {
  [ "$(import -window "$WIN" -crop 20x10+30+55 -depth 8 -format %c histogram:info:- 2>/dev/null |
    awk '$0 !~ /#323232/ { n += $1 } END { print n + 0 }')" -gt 100 ]
}

start_game

# The About box: its only button 关闭 has the focus; Space presses it.
click_twips_until 5550 5280 'popups_are 1' "$where: the About box did not open"
in_front "the About box"
xdotool key space
wait_until 'popups_are 0' || fail "$where, the About box: Space on 关闭 did not close it"

# The settings dialog: Return presses its focused button (取消 after Tab).
click_twips_until 5550 4752 'popups_are 1' "$where: the settings dialog did not open"
in_front "the settings dialog" tab
xdotool key Return
wait_until 'popups_are 0' || fail "$where, the settings dialog: Return did not close it"

# The Esc menu in play: Esc is 取消, and the run goes on (Esc opens it again).
into_play "$where"
xdotool key Escape
wait_until 'popups_are 1' || fail "$where: the Esc menu did not open"
in_front "the Esc menu" tab
xdotool key Escape
wait_until 'popups_are 0' || fail "$where, the Esc menu: Esc did not close it"
wait_until pointer_held || fail "$where: the pointer is not held again after the Esc menu's 取消"
xdotool key Escape
wait_until 'popups_are 1' || fail "$where: the run did not go on after the Esc menu's 取消"
xdotool key Escape
wait_until 'popups_are 0' || fail "$where, the Esc menu: Esc did not close it the second time"

# The end-of-run prompt: each ball launched from the band's left end while
# the paddle waits at its right end, until the six are gone; Esc is 返回.
deadline=$(($(now_ms) + 400000))
until popups_are 1; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "$where: the run did not end within 400 s"
  if ball_on_paddle; then
    xdotool mousemove 0 0 click 1
    xdotool mousemove 1279 1023
  fi
  sleep 0.2
done
in_front "the end-of-run prompt" tab
xdotool key Escape
wait_until 'popups_are 0' || fail "$where, the end-of-run prompt: Esc did not close it"
wait_until '! bricks_shown' || fail "$where, the end-of-run prompt: its 返回 did not bring the title screen back"

kill -TERM "$GAME_PID"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "$where: the game ended with status $EXIT_STATUS"
echo PASS
