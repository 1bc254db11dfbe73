#!/usr/bin/env bash
# The pointer is held in its band again at once (within 100 ms of the Esc menu
# going away) after the menu's "取消" and after its "重新开始", both on a bare
# X server with no window manager and under the openbox window manager (the
# harness runs each script both ways).
source "$(dirname "$0")/lib.sh"

# Pushes the pointer to the top-left corner: held in the band, it cannot go there.
pointer_held() {
  eval "$(xdotool mousemove 5 5 getmouselocation --shell)"
  [ "$X,$Y" != "5,5" ]
}
pointer_free() { ! pointer_held; }

# The Esc menu's window.
menu_window() { popup_window; }

# Clicks the Esc menu's button whose top-left corner in the menu is given in
# twips (the buttons are 1905 x 540).
click_menu_button() {
  local menu
  menu=$(menu_window)
  [ -n "$menu" ] || fail "no Esc menu to click"
  xdotool mousemove --window "$menu" $((($1 + 952) / 15)) $((($2 + 270) / 15)) click 1
}

# menu_then <setting> <caption> <left twips> <top twips>
menu_then() {
  local what="$1, $2"
  # The keyboard must be back on the game by itself: no focus is forced on it.
  xdotool key Escape
  wait_until '[ -n "$(menu_window)" ]' || fail "$what: the Esc menu did not open"
  wait_until pointer_free || fail "$what: the pointer is held under the Esc menu"
  click_menu_button "$3" "$4"
  # The game has acted on the click once its menu is gone.
  local bound=$(($(now_ms) + 5000))
  while [ -n "$(menu_window)" ]; do
    [ "$(now_ms)" -lt "$bound" ] || fail "$what: the Esc menu did not close"
  done
  local gone
  gone=$(now_ms)
  until pointer_held; do
    [ $(($(now_ms) - gone)) -le 100 ] ||
      fail "$what: the pointer was still free 100 ms after the menu closed"
  done
}

# not_paused <what>: the keyboard handed back from the menu is no look
# away: no GAME PAUSE comes up (the window system may take a moment to tell
# the game where the keyboard went).
not_paused() {
  sleep 0.6
  [ "$(red_pixels)" -eq 0 ] || fail "$1: the run paused as the Esc menu closed"
}

# run_in <setting>: one game, "取消" and "重新开始" in play.
run_in() {
  start_game
  # Under a window manager the game has a 1x1 helper window of the same name: the shown one.
  WIN=$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Vorlen$' | head -n1)
  # F2 with the pointer over the window and the keyboard left where it is: on
  # a bare server the keyboard follows the pointer, and that window is in front.
  xdotool mousemove --window "$WIN" 370 100
  local clock
  clock=$(clock_print)
  for _ in 1 2 3; do
    xdotool key F2
    wait_until pointer_held && break
    xdotool mousemove --window "$WIN" 370 100
  done
  pointer_held || fail "$1: the pointer is not held after the start"
  # Esc opens no menu in the start blink: the run clock counting shows it over.
  wait_for_play "$clock" "$1"
  menu_then "$1" "取消" 315 2100
  not_paused "$1, 取消"
  menu_then "$1" "重新开始" 315 210
  # The new run's clock at its start, then its first second of play.
  wait_until '[ "$(clock_print)" = "$RUN_START_CLOCK" ]' 30 ||
    fail "$1: the run started again does not show its clock's start"
  clock_moves "$RUN_START_CLOCK" "$1: the run started again did not count a second of play"
  menu_then "$1" "取消" 315 2100
  not_paused "$1, 取消 after 重新开始"
  kill -TERM "$GAME_PID"
  wait_exit
  [ "$EXIT_STATUS" = 0 ] || fail "$1: the game ended with status $EXIT_STATUS"
}

run_in "${E2E_WM:-no window manager}"
echo PASS
