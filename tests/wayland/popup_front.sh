#!/usr/bin/env bash
# A pop-up stays in front with the keyboard when the player clicks the game's
# field beside it: on sway, the game on Wayland itself and through Xwayland,
# and on weston (nested in sway, as weston.sh runs it). For each pop-up of the
# table the screen is read (grim) with the pop-up just opened, the field
# beside it is clicked, and the screen must come back to that picture: the
# pop-up in front, the game window's look that of a window without the
# keyboard. Then a key pressed through the compositor (wtype) reaches the
# pop-up: Tab moves its focus (its picture changes), and the key that chooses
# in it closes it and the game acts on the choice.
#
# The pop-ups: the About box and the settings dialog over the title screen,
# the Esc menu in play, and the end-of-run prompt (on sway; on weston, whose
# pointer cannot be sent past its own window's edges, the run is not lost).
#
# Usage: popup_front.sh <game> <virtual_pointer>
source "$(dirname "$0")/lib.sh"

# Where on the field the player clicks: its top-left part, beside every pop-up.
FIELD=(30 40)
SETTINGS_BUTTON=(370 317)

# The screen's area that shows the game window and its pop-ups, read into a file.
AREA=""
shot() { "${session[@]}" grim -s 1 -g "$AREA" - >"$1" 2>/dev/null; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# still_shot <file>: the area, once two reads in a row agree.
still_shot() {
  wait_until 'shot "$WORK/now.png" && [ -s "$WORK/last.png" ] && same "$WORK/now.png" "$WORK/last.png" ||
              { mv "$WORK/now.png" "$WORK/last.png"; false; }' || fail "the screen does not stand still"
  mv "$WORK/now.png" "$1"
  rm -f "$WORK/last.png"
}
# A click at a point of the game's client area, the pointer brought there first.
field_click() {
  pointer move $((WIN_X + $1 - 3)) $((WIN_Y + $2 - 3))
  pointer move $((WIN_X + $1)) $((WIN_Y + $2))
  click
}

# in_front <what> [<tab>]: the pop-up just opened is in front after a click on
# the field beside it, and has the keyboard: with <tab> (a pop-up of more than
# one button) Tab changes its picture.
in_front() {
  pointer move $((WIN_X + FIELD[0])) $((WIN_Y + FIELD[1]))
  still_shot "$WORK/popup.png"
  field_click "${FIELD[@]}"
  wait_until 'shot "$WORK/now.png" && same "$WORK/now.png" "$WORK/popup.png"' ||
    fail "$DESKTOP, $1: after a click on the field beside it the screen no longer shows the pop-up as it was (in front, with the keyboard)"
  [ -n "${2:-}" ] || return 0
  key Tab
  wait_until 'shot "$WORK/now.png" && ! same "$WORK/now.png" "$WORK/popup.png"' ||
    fail "$DESKTOP, $1: Tab pressed after the click on the field did not reach the pop-up"
}

# The number of pop-ups shown, as each desktop tells it.
count_popups() {
  case "$DESKTOP" in
    "sway, Wayland") wl_popup_count ;;
    "sway, Xwayland") popup_count ;;
    weston) # the game's own requests: toplevels made, less those destroyed and the game window
      echo $(($(grep -c 'xdg_surface@[0-9]*\.get_toplevel(' "$WORK/stderr.log") -
        $(grep -c 'xdg_toplevel@[0-9]*\.destroy()' "$WORK/stderr.log") - 1)) ;;
  esac
}
popups_are() { [ "$(count_popups)" -eq "$1" ]; }
# Whether the game window has the keyboard again after a pop-up has closed:
# weston hands it back only a moment later (the game's requests tell it: the
# last keyboard focus it was told of is its first window's, the game window).
keyboard_back() {
  [ "$DESKTOP" = weston ] || return 0
  local game
  game=$(grep -m1 -o 'wl_keyboard@[0-9]*\.enter([0-9]*, wl_surface@[0-9]*' "$WORK/stderr.log" | grep -o 'wl_surface@[0-9]*')
  grep -E 'wl_keyboard@[0-9]+\.(enter|leave)\(' "$WORK/stderr.log" | tail -n1 | grep -q "enter([0-9]*, $game,"
}
bricks() { if [ "$DESKTOP" = "sway, Xwayland" ]; then bricks_shown; else wl_bricks_shown; fi; }
# The start blink is over once the paddle follows the pointer to the band's left end.
paddle_left() {
  pointer move $((WIN_X + 370)) $((WIN_Y + 300))
  pointer move $((WIN_X + 2)) $((WIN_Y + 560))
  if [ "$DESKTOP" = "sway, Xwayland" ]; then
    paddle_at 30 && ! paddle_at 370
  else
    wl_paddle_at 30 && ! wl_paddle_at 370
  fi
}

# The table: each pop-up opened, clicked beside, and chosen in with a key.
walk_table() {
  # The About box: its only button 关闭 has the focus; Space presses it.
  field_click "${ABOUT[@]}"
  wait_until 'popups_are 1' || fail "$DESKTOP: the About box did not open"
  in_front "the About box"
  key space
  wait_until 'popups_are 0' || fail "$DESKTOP, the About box: Space on 关闭 did not close it"

  # The settings dialog: Return presses its focused button (取消 after Tab).
  field_click "${SETTINGS_BUTTON[@]}"
  wait_until 'popups_are 1' || fail "$DESKTOP: the settings dialog did not open"
  in_front "the settings dialog" tab
  key Return
  wait_until 'popups_are 0' || fail "$DESKTOP, the settings dialog: Return did not close it"

  # The Esc menu in play: Esc is 取消, and the run goes on.
  field_click "${START[@]}"
  wait_until bricks || fail "$DESKTOP: no bricks after 开始游戏"
  # Esc opens no menu during the start blink.
  wait_until paddle_left || fail "$DESKTOP: the paddle does not follow the pointer after the start blink"
  key Escape
  wait_until 'popups_are 1' || fail "$DESKTOP: the Esc menu did not open"
  in_front "the Esc menu" tab
  key Escape
  wait_until 'popups_are 0' || fail "$DESKTOP, the Esc menu: Esc did not close it"
  wait_until keyboard_back || fail "$DESKTOP: the game window did not get the keyboard back after the Esc menu"
  key Escape
  wait_until 'popups_are 1' || fail "$DESKTOP: the run did not go on after the Esc menu's 取消"
  key Escape
  wait_until 'popups_are 0' || fail "$DESKTOP, the Esc menu: Esc did not close it the second time"
}
# The end-of-run prompt: the run lost, Esc is 返回, back to the title screen.
walk_prompt() {
  lose_the_run
  in_front "the end-of-run prompt" tab
  key Escape
  wait_until 'popups_are 0' || fail "$DESKTOP, the end-of-run prompt: Esc did not close it"
  wait_until '! bricks' || fail "$DESKTOP, the end-of-run prompt: its 返回 did not bring the title screen back"
}

start_sway
keyboard_on_seat

# weston as a window of sway, the game on it on Wayland itself (its requests
# logged, to count its windows); its client area found on the screen as the
# title screen's ground, as find_game_on_weston finds it.
DESKTOP=weston
WAY=wl_
start_weston
start_game_on_weston
find_game_on_weston
# The game window with the frame Qt draws (a title bar of 30 pixels, 3 at the sides).
AREA="$((WIN_X - 3)),$((WIN_Y - 30)) $((WIN_W + 6))x$((WIN_H + 33))"
walk_table
kill -TERM "$GAME_PID"
wait_exit "SIGTERM on weston"
stop_process "$OTHER_PID"
OTHER_PID=""

# On sway itself, over a backdrop (see session.sh).
start_backdrop

DESKTOP="sway, Wayland"
WAY=wl_
start_wl_game
AREA="$WIN_X,$WIN_Y ${WIN_W}x$WIN_H"
walk_table
walk_prompt
stop_process "$GAME_PID"
GAME_PID=""

DESKTOP="sway, Xwayland"
WAY=""
start_x_game
read -r WIN_W WIN_H <<<"$CLIENT_SIZE"
AREA="$WIN_X,$WIN_Y ${WIN_W}x$WIN_H"
walk_table
walk_prompt
stop_process "$GAME_PID"
GAME_PID=""

echo PASS
