#!/usr/bin/env bash
# The X server killed under the game in play, after an arrow key changed the
# ball colour: the game ends as closing its window does. Config.ini holds the
# new colour, standard error one line of the game's own (Qt's is not said), and
# the status is the one the manual page gives for a lost display (4).
source "$(dirname "$0")/lib.sh"

printf '[Config]\r\nballColor=3\r\nboardStyle=5\r\nsoundeffect=0\r\ngamemode=1\r\n' >"$WORK/Config.ini"
echo "before: $(config_line)"
start_game
into_play "in play"
press_and_see Down "in play" # ball colour 3 -> 4

kill -KILL "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=""
wait_exit
echo "status $EXIT_STATUS; stderr: $(game_stderr)"
echo "after: $(config_line)"
[ "$EXIT_STATUS" = 4 ] || fail "the game ended with status $EXIT_STATUS; stderr: $(game_stderr)"
printf '[Config]\r\nballColor=4\r\nboardStyle=5\r\nsoundeffect=0\r\ngamemode=1\r\n' >"$WORK/expected"
cmp -s "$WORK/Config.ini" "$WORK/expected" || fail "Config.ini holds $(config_line)"
line="vorlen: the X display '$DISPLAY' went away; the game ends, its settings saved"
[ "$(grep -c -x -F "$line" "$WORK/stderr.log")" = 1 ] ||
  fail "standard error does not say once: $line; it holds: $(game_stderr)"
qts=$(grep -i -e 'connection broke' -e 'server die' "$WORK/stderr.log" || true)
[ -z "$qts" ] || fail "Qt's own words on standard error: $qts"
echo PASS
