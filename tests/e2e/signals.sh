#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the game the way closing its window does:
# it exits normally, Config.ini holds the settings changed in the session, and
# the pointer is free. Sent in play with the pointer held, and (SIGINT) with
# the Esc menu and the settings dialog open over the field.
source "$(dirname "$0")/lib.sh"

# ends_with <signal> <with the pop-ups open: yes|no>
ends_with() {
  local what="SIG$1"
  [ "$2" = yes ] && what+=" with the settings over the Esc menu"
  printf '[Config]\r\nballColor=3\r\nboardStyle=5\r\nsoundeffect=0\r\ngamemode=1\r\n' >"$WORK/Config.ini"
  start_game
  into_play "$what"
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
    wait_until '[ -n "$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name "^游戏设置$" 2>/dev/null)" ]' ||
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
