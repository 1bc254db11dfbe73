#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the game the way closing its window does:
# it exits normally, Config.ini holds the settings changed in the session, and
# the pointer is free. Sent in play with the pointer held, and (SIGINT) with
# the Esc menu and the settings dialog open over the field.
source "$(dirname "$0")/lib.sh"

pointer_held() {
  eval "$(xdotool mousemove 7 9 getmouselocation --shell)"
  [ "$X,$Y" != "7,9" ]
}

# Fingerprints of the band where the ball rests (Down) and of the paddle's (Right).
band_of() {
  case "$1" in
    Down) import -window "$WIN" -crop 740x16+0+484 -depth 8 rgb:- 2>/dev/null ;;
    Right) import -window "$WIN" -crop 740x14+0+501 -depth 8 rgb:- 2>/dev/null ;;
  esac | md5sum | cut -c1-32
}

# Red pixels (the GAME START caption) in the caption's band.
red_pixels() {
  import -window "$WIN" -crop 740x60+0+300 -depth 8 txt:- 2>/dev/null | grep -c '#FF0000' || true
}

# The start blink is over once GAME START stays away longer than a blink's half second.
wait_blink_over() {
  local deadline=$(($(now_ms) + 15000))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    if [ "$(red_pixels)" -eq 0 ]; then
      sleep 0.7
      [ "$(red_pixels)" -eq 0 ] && return 0
    fi
    sleep 0.1
  done
  fail "$1: the start blink did not end"
}

# Presses a key that changes the look of the ball or the paddle, and waits
# until the game has drawn the change: a signal sent later finds it handled.
# The keyboard focus is left alone (forcing it may move the pointer, and with
# it the paddle, which would pass for a change).
press_and_see() {
  local before
  before=$(band_of "$1")
  press_no_focus "$1"
  wait_until '[ "$(band_of "$1")" != "$before" ]' || fail "$2: $1 changed nothing on the field"
}

# ends_with <signal> <with the pop-ups open: yes|no>
ends_with() {
  local what="SIG$1"
  [ "$2" = yes ] && what+=" with the settings over the Esc menu"
  printf '[Config]\r\nballColor=3\r\nboardStyle=5\r\nsoundeffect=0\r\ngamemode=1\r\n' >"$WORK/Config.ini"
  start_game
  # "开始游戏"; a click while the new window is still settling may be lost.
  for _ in 1 2 3; do
    xdotool mousemove --window "$WIN" 370 282 click 1
    wait_until pointer_held && break
  done
  pointer_held || fail "$what: the pointer is not held in play"
  wait_blink_over "$what"  # the arrow keys act only after it
  game_has_focus || bring_to_front "$WIN"
  # The paddle comes to the middle as the blink ends: wait until it stands still.
  local band=""
  wait_until '[ "$band" = "$(band_of Down)$(band_of Right)" ] || { band="$(band_of Down)$(band_of Right)"; sleep 0.3; false; }' ||
    fail "$what: the paddle does not come to rest"
  # Ball colour 3 -> 4 -> 5, paddle style 5 -> 6.
  press_and_see Down "$what"
  press_and_see Down "$what"
  press_and_see Right "$what"
  if [ "$2" = yes ]; then
    press Escape
    local menu
    wait_until 'menu=$(popup_window); [ -n "$menu" ]' ||
      fail "$what: the Esc menu did not open"
    # "设置", the third button (its top-left at 315, 1470 twips in the menu).
    xdotool mousemove --window "$menu" $(((315 + 952) / 15)) $(((1470 + 270) / 15)) click 1
    wait_until '[ -n "$(xdotool search --onlyvisible --pid "$GAME_PID" --name "^游戏设置$" 2>/dev/null)" ]' ||
      fail "$what: the settings dialog did not open"
  fi
  kill "-$1" "$GAME_PID"
  wait_exit
  [ "$EXIT_STATUS" = 0 ] || fail "$what: the game ended with status $EXIT_STATUS"
  printf '[Config]\r\nballColor=5\r\nboardStyle=6\r\nsoundeffect=0\r\ngamemode=1\r\n' >"$WORK/expected"
  cmp -s "$WORK/Config.ini" "$WORK/expected" ||
    fail "$what: Config.ini holds $(tr '\r\n' ' ' <"$WORK/Config.ini")"
  eval "$(xdotool mousemove 7 9 getmouselocation --shell)"
  [ "$X,$Y" = "7,9" ] || fail "$what: the pointer is still held after the game ended"
}

ends_with TERM no
ends_with INT no
ends_with HUP no
ends_with INT yes
ends_with TERM yes
echo PASS
