#!/usr/bin/env bash
# A recording watched and taken over: `vorlen --replay` plays the archive's
# victory through all fifteen levels in the window, its title saying where it
# stands; → jumps ten seconds at a time, the pointer free; Enter hands the run
# to the player: the title is the game's own again and the pointer is held on
# the band as in play. Closed a little later, the run taken over is in the
# player's data folder as a run of its own and checks clean with no display;
# the recording's settings were never saved.
source "$(dirname "$0")/lib.sh"

replays="$XDG_DATA_HOME/vorlen/replays"
watched="$WORK/watched.vorlen-replay"
cp "$(dirname "$0")/../archive/0.1.0/victory_all_levels.vorlen-replay" "$watched"
title() { xdotool getwindowname "$WIN" 2>/dev/null; }

start_game --replay "$watched"
wait_until '[[ "$(title)" == "Vorlen — 回放 "*" / 19:16" ]]' ||
  fail "the title of a recording watched: $(title)"
# Three jumps of ten seconds: 30 s and more into level 1, the ball in flight.
for _ in 1 2 3; do press Right; done
wait_until '[[ "$(title)" == "Vorlen — 回放 00:3"* ]]' || fail "→ did not jump: $(title)"
! pointer_held || fail "the pointer is held while a recording plays"
press Return
wait_until '[ "$(title)" = Vorlen ]' || fail "Enter did not end the watching: $(title)"
wait_until pointer_held || fail "the pointer is not held in the run taken over"
xdotool mousemove --window "$WIN" 200 560
sleep 2
kill -TERM "$GAME_PID"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "the game ended with status $EXIT_STATUS; stderr: $(game_stderr)"
[ ! -e "$WORK/Config.ini" ] || fail "the run taken over saved the recording's settings: $(cat "$WORK/Config.ini")"

shopt -s nullglob
files=("$replays"/run-*.vorlen-replay)
[ "${#files[@]}" = 1 ] || fail "not one recording in $replays: ${files[*]:-none}; stderr: $(game_stderr)"
file=${files[0]}
tail -n 1 "$file" | grep -q ' end closed level 1 score ' || fail "the run's end: $(tail -n 1 "$file")"
# It holds what was watched: the victory's lines up to the moment of its
# first launch alike (lines of one moment may come in another order).
launch=$(grep -m 1 ' launch$' "$watched" | cut -d' ' -f1)
upto_launch() { awk -v ms="$launch" 'NR >= 7 && $1 + 0 <= ms' "$1" | sort; }
diff <(upto_launch "$watched") <(upto_launch "$file") >/dev/null ||
  fail "the run taken over does not begin as the run watched"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$WORK/vorlen" --check "$file" \
  >"$WORK/check.log" 2>&1 || status=$?
[ "$status" = 0 ] || fail "--check of the run taken over: status $status: $(cat "$WORK/check.log")"
grep -q '^every checkpoint matches' "$WORK/check.log" || fail "--check printed: $(cat "$WORK/check.log")"
echo "PASS"
