#!/usr/bin/env bash
# The pointer held in the paddle band cannot leave it, neither by absolute
# jumps nor by relative moves; it is free again as soon as another window
# comes to the front, is not taken back while the game window is behind but
# is as soon as it is in front again (unless the game let it go meanwhile),
# and is free once the program has ended.
# Usage: confine_test.sh <path of confine_probe>; needs DISPLAY.
set -uo pipefail
probe=$1
if [ -z "${DISPLAY:-}" ]; then
  echo "no X display: skipped"
  exit 77
fi
export QT_QPA_PLATFORM=xcb

coproc PROBE { exec "$probe"; }
probe_pid=$PROBE_PID
exec {to_probe}>&"${PROBE[1]}" {from_probe}<&"${PROBE[0]}"
trap 'kill "$probe_pid" 2>/dev/null; wait "$probe_pid" 2>/dev/null' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# Sends a command (if any) and reads the probe's one-line answer.
answer=""
ask() {
  [ $# -gt 0 ] && echo "$1" >&"$to_probe"
  IFS= read -r -t 15 answer <&"$from_probe" || fail "no answer from the probe${1:+ to $1}"
  echo "probe: $answer"
}

# Moves the pointer with xdotool and reads where it ended up, in one client:
# Xvfb resets (and centres the pointer) whenever its last client leaves.
move() {
  local X Y SCREEN WINDOW
  eval "$(xdotool "$@" getmouselocation --shell)"
  px=$X
  py=$Y
}

# expect_held <what> <xdotool move...>
expect_held() {
  local what=$1
  shift
  move "$@"
  [ "$py" -eq "$y" ] && [ "$px" -ge "$x0" ] && [ "$px" -lt "$x1" ] ||
    fail "after $what the pointer is at ($px, $py), outside columns [$x0, $x1) of row $y"
}

# expect_at <what> <x> <y>: an absolute jump that must land where it was sent.
expect_at() {
  move mousemove "$2" "$3"
  [ "$px" -eq "$2" ] && [ "$py" -eq "$3" ] || fail "after $1 the pointer is at ($px, $py), not ($2, $3)"
}

ask
[[ $answer == READY* ]] || fail "the band was not held: $answer"
read -r _ x0 x1 y <<<"$answer"

expect_held "a jump to the top-left corner" mousemove 5 5
expect_held "a jump to the bottom-right corner" mousemove 1200 900
expect_held "a relative move upwards" mousemove_relative -- 0 -200
expect_held "a relative move far to the left" mousemove_relative -- -1000 0

# The game window still sees the moves and clicks made in the band.
expect_held "a move along the band" mousemove 300 700
ask "where $px $py"
[ "$answer" = "AT $px $py" ] || fail "the game window did not see the pointer at ($px, $py): $answer"
xdotool click 1
ask "clicks 1"
[ "$answer" = "CLICKS 1" ] || fail "the game window did not see the click: $answer"

# Renewing the band keeps it held.
ask confine
[[ $answer == "READY $x0 $x1 $y" ]] || fail "renewing gave: $answer"
expect_held "a jump to the top-right corner after renewing" mousemove 1200 5

# Another window in front: the pointer goes where it is sent.
ask deactivate
[ "$answer" = FREE ] || fail "another window in front: $answer"
expect_at "a jump with another window in front" 5 5
expect_at "a second jump with another window in front" 1200 900

# A band asked for while the game window is behind is not held yet...
ask confine
[ "$answer" = FREE ] || fail "renewing behind another window: $answer"
expect_at "a jump after a renewal behind another window" 7 9

# ...and is held the moment the game window is in front again, with no renewal.
ask activate
[ "$answer" = ACTIVE ] || fail "$answer"
expect_held "a jump right after coming back to the front" mousemove 5 5
ask confine
[[ $answer == "READY $x0 $x1 $y" ]] || fail "renewing in front again gave: $answer"

# Released by the game while behind: not held when the game window comes back.
ask deactivate
[ "$answer" = FREE ] || fail "another window in front: $answer"
ask confine
[ "$answer" = FREE ] || fail "renewing behind another window: $answer"
ask release
[ "$answer" = FREE ] || fail "$answer"
ask activate
[ "$answer" = ACTIVE ] || fail "$answer"
expect_at "a jump after coming back with the band released" 11 13
ask confine
[[ $answer == "READY $x0 $x1 $y" ]] || fail "holding again gave: $answer"
expect_held "a jump after holding again" mousemove 5 5

# Ending the pointer service lets the pointer go.
ask drop
[ "$answer" = FREE ] || fail "$answer"
expect_at "a jump after the pointer service ended" 1200 900

# The program ends: it is free afterwards.
echo quit >&"$to_probe"
for _ in $(seq 100); do kill -0 "$probe_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$probe_pid" 2>/dev/null && fail "the probe did not end"
wait "$probe_pid"
status=$?
[ "$status" -eq 0 ] || fail "the probe ended with status $status"
expect_at "a jump after the program ended" 3 4
echo "PASS"
