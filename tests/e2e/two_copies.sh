#!/usr/bin/env bash
# Two copies of the game from the same folder, both open at once: in play A
# steps the ball colour and B the paddle style. Config.ini then holds both
# changes, whether A closes and then B (退出游戏 on each), or both are ended
# at the same moment (SIGTERM to both in one kill).
source "$(dirname "$0")/lib.sh"

start_copy() {
  start_game
  into_play "copy $1"
  press_and_see "$2" "copy $1"
  # Back to the title screen: the pointer is free for the other copy.
  press F4
  wait_until '! pointer_held' || fail "copy $1: the pointer is still held after F4"
  echo "copy $1 (pid $GAME_PID, window $WIN) stepped $2: $(config_line)"
  printf -v "PID_$1" %s "$GAME_PID"
  printf -v "WIN_$1" %s "$WIN"
  # The cleanup ends the copy started first as the other program.
  [ "$1" = B ] || OTHER_PID=$GAME_PID
}

# other_copy <A|B>: the copy that is not the one given, if it still runs.
other_copy() {
  local pid
  pid=$(eval echo "\$PID_$([ "$1" = A ] && echo B || echo A)")
  kill -0 "$pid" 2>/dev/null && echo "$pid" || true
}

# The exit button of a copy on its title screen, the copy in front first.
close_with_exit_button() {
  GAME_PID=$(eval echo "\$PID_$1")
  WIN=$(eval echo "\$WIN_$1")
  OTHER_PID=$(other_copy "$1")
  xdotool windowraise "$WIN"
  bring_to_front "$WIN"
  click_twips_until 5550 5802 '! kill -0 "$GAME_PID" 2>/dev/null' "copy $1 did not exit after 退出游戏"
  wait_exit
  [ "$EXIT_STATUS" = 0 ] || fail "copy $1 ended with status $EXIT_STATUS"
  echo "copy $1 closed: $(config_line)"
}

expected=$'[Config]\r\nballColor=4\r\nboardStyle=6\r\nsoundeffect=0\r\ngamemode=1\r'

# A closes, then B.
printf '[Config]\r\nballColor=3\r\nboardStyle=5\r\nsoundeffect=0\r\ngamemode=1\r\n' >"$WORK/Config.ini"
echo "before: $(config_line)"
STDERR_LOG="$WORK/stderr-a.log" start_copy A Down # ball colour 3 -> 4
STDERR_LOG="$WORK/stderr-b.log" start_copy B Right # paddle style 5 -> 6
close_with_exit_button A
close_with_exit_button B
[ "$(cat "$WORK/Config.ini")" = "$expected" ] || fail "A, then B closed: Config.ini holds $(config_line)"

# Both ended at once: their saves take turns.
printf '[Config]\r\nballColor=3\r\nboardStyle=5\r\nsoundeffect=0\r\ngamemode=1\r\n' >"$WORK/Config.ini"
echo "before: $(config_line)"
STDERR_LOG="$WORK/stderr-a.log" start_copy A Down
STDERR_LOG="$WORK/stderr-b.log" start_copy B Right
kill -TERM "$PID_A" "$PID_B"
for copy in A B; do
  GAME_PID=$(eval echo "\$PID_$copy")
  OTHER_PID=$(other_copy "$copy")
  wait_exit
  [ "$EXIT_STATUS" = 0 ] || fail "copy $copy ended with status $EXIT_STATUS after SIGTERM"
done
echo "both ended at once: $(config_line)"
[ "$(cat "$WORK/Config.ini")" = "$expected" ] || fail "A and B ended at once: Config.ini holds $(config_line)"
echo PASS
