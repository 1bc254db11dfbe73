#!/usr/bin/env bash
# The sound server killed in the middle of a run, as a crash would, and started
# again: the game plays on without a stall and silently, says once that the
# sound went, and is heard again from the first sound it asks for once the
# server is back, without the player doing anything for it. Killed once more,
# the game still exits at once and saves its settings.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sound_server.sh"

unset SDL_AUDIODRIVER
export VORLEN_TRACE_SOUND=1 VORLEN_TRACE_TICKS=1
printf '[Config]\r\nballColor=0\r\nboardStyle=0\r\nsoundeffect=1\r\ngamemode=0\r\n' >"$WORK/Config.ini"
LOG="$WORK/stderr.log"

ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%d", (b - a) * 1000 }'; }
now_s() { python3 -c 'import time; print("%.6f" % time.time())'; }
# The trace lines of the game's sound: "sound <time> <what> [<n>]".
sound_lines() { grep '^sound [0-9.]* ' "$LOG" || true; }
count() { sound_lines | grep -c "$1" || true; }
# awk over the trace lines from a given time on.
since() { sound_lines | awk -v t="$1" '$2 >= t'; }
pixel() {
  import -window "$WIN" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-F]\{6\}'
}
paddle_at() { [ "$(pixel "$1" 507)" != "#323232" ]; }

# The player, playing on its own: clicks on the field every quarter of a
# second, which launches the ball whenever it rests on the paddle (the game
# takes no click while the ball is in flight or lost). It never follows the
# ball, so a ball lasts a few seconds: the player rests while the server is
# down for good and while it starts again, or a slow start on a busy machine
# would see the run's last ball lost before the server is back.
PLAYER_PID=""
start_player() {
  while :; do
    xdotool mousemove --window "$WIN" 370 540 click 1 2>/dev/null
    sleep 0.25
  done &
  PLAYER_PID=$!
}
stop_player() {
  [ -z "$PLAYER_PID" ] || kill "$PLAYER_PID" 2>/dev/null || true
  [ -z "$PLAYER_PID" ] || wait "$PLAYER_PID" 2>/dev/null || true
  PLAYER_PID=""
}
trap 'stop_player; stop_sound_side; cleanup' EXIT
# Lets the game play on for the given milliseconds.
play_for() { sleep "$(awk -v ms="$1" 'BEGIN { print ms / 1000 }')"; }

start_sound_server
record_sink "$WORK/before.raw"
start_game
click_until "$WIN" 370 282 '[ "$(pixel 40 60)" != "#323232" ]' "no bricks after 开始游戏"
wait_until 'xdotool mousemove --window "$WIN" 400 540 mousemove --window "$WIN" 370 540 &&
            paddle_at 370 && ! paddle_at 100' 20 || fail "the paddle does not follow the pointer"
# Up: the next ball colour, a setting to be saved on exit.
press Up
start_player

# 1. The server killed just after the first launch, the ball in flight. Five
# balls make a game, and the player never follows the ball: the test makes do
# with as few as it can.
wait_until '[ "$(count " played 1 ")" -ge 1 ]' 30 || fail "the ball was not launched"
killed_t=$(now_s)
kill_sound_server
stop_recording
# The game notices at the first sound it asks for once SDL has seen the
# server go, and plays on without it until the ball is lost.
deadline=$(($(now_ms) + 30000))
until since "$killed_t" | grep -q ' lost$' && since "$killed_t" | grep -q ' 8 [0-9]*$'; do
  [ "$(now_ms)" -lt "$deadline" ] ||
    fail "the game did not notice the server gone or lose the ball within 30 s: $(since "$killed_t")"
  play_for 100
done
stop_player
lost_t=$(since "$killed_t" | awk '$3 == "lost" { print $2; exit }')
unheard=$(since "$lost_t" | awk '$3 == "played"' | head -n3)
[ -z "$unheard" ] || fail "sounds played with the server gone: $unheard"
silent=$(since "$lost_t" | grep -c ' silent ' || true)
# The tries to open the device again (the time each began): none less than
# 0.5 s after the last one, or after the loss.
tries=$(since "$lost_t" | awk '$3 == "lost" || $3 == "still-lost" { print $2 }')
gaps=$(awk 'NR > 1 { printf "%d ", ($1 - prev) * 1000 } { prev = $1 }' <<<"$tries")
for gap in $gaps; do
  [ "$gap" -ge 480 ] || fail "the device was tried again after $gap ms (tries: $gaps)"
done
echo "server killed: noticed after $(ms "$killed_t" "$lost_t") ms;" \
  "$silent sounds silent; tries to open again $(wc -w <<<"$gaps") apart by: $gaps ms"

# 2. The server started again, and its output recorded, while the ball rests
# on the paddle; then the player plays on. A try at opening the device again
# is due 0.5 s after the last one at the latest: the first sound asked for
# from then on brings the sound back (give or take the time the opening
# takes), and every sound after it is heard.
restart_t=$(now_s)
start_sound_server
up_t=$(now_s)
record_sink "$WORK/after.raw"
start_player
deadline=$(($(now_ms) + 20000))
until since "$restart_t" | grep -q ' back$'; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the sound did not come back within 20 s: $(since "$restart_t")"
  play_for 250
done
# A sound played once the recording runs, and the recording past its end.
recording_t=$(cat "$WORK/after.raw.start")
deadline=$(($(now_ms) + 30000))
until heard_t=$(since "$recording_t" | awk -v t="$recording_t" '$3 == "played" && $2 >= t + 0.1 { print $2; exit }')
  [ -n "$heard_t" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no sound played within 30 s of the recording's start"
  play_for 250
done
wait_until 'recorded_past $(awk -v t="$heard_t" "BEGIN { printf \"%.6f\", t + 1 }")' 30 ||
  fail "the recording stopped"
echo "the trace from the server's start on:"; since "$restart_t" | head -n4
back_t=$(since "$restart_t" | awk '$3 == "back" { print $2; exit }')
asked_t=$(since "$restart_t" | awk '$3 == "silent" || $3 == "played" { print $2; exit }')
due_t=$(since "$up_t" | awk -v t="$up_t" '($3 == "silent" || $3 == "played") && $2 >= t + 0.6 { print $2; exit }')
echo "server back: the game's device open again $(ms "$restart_t" "$back_t") ms after the server" \
  "was started ($(ms "$asked_t" "$back_t") ms after the first sound asked for since; the server" \
  "answered pactl after $(ms "$restart_t" "$up_t") ms)"
[ -z "$due_t" ] || [ "$(ms "$due_t" "$back_t")" -le 1000 ] ||
  fail "the sound came back $(ms "$due_t" "$back_t") ms after the first sound asked for 0.6 s or more after the server answered"
unheard=$(since "$back_t" | awk '$3 == "silent"' | head -n3)
[ -z "$unheard" ] || fail "sounds still silent after the device was back: $unheard"
stop_recording
python3 "$(dirname "$0")/sound_check.py" "$WORK/after.raw" "$LOG" "$WORK/sounds" "$back_t" ||
  fail "the sounds after the server's return are not all in the recording at their moments"

# 3. Killed again; the game is ended (as by its close box) without the server.
kill_sound_server
stop_player
stop_process_t=$(now_ms)
kill -TERM "$GAME_PID"
wait_exit
echo "exit took $(($(now_ms) - stop_process_t)) ms without the server"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS; stderr: $(grep -v '^sound \|^ticks ' "$LOG")"
grep -q 'ballColor=1' "$WORK/Config.ini" || fail "the settings were not saved: $(cat -A "$WORK/Config.ini")"

# The game's wake-ups stayed on time throughout (one line a second: wake-ups,
# and the latest of them in ms after its tick fell due).
latest=$(awk '$1 == "ticks" { if ($4 > m) m = $4 } END { print m + 0 }' "$LOG")
echo "ticks: the latest came $latest ms after it fell due; per second: $(awk '$1 == "ticks" { printf "%s ", $4 }' "$LOG")"
# Only a gross stall fails here: a shared machine may delay a tick by itself.
[ "$latest" -lt 1000 ] || fail "a tick came $latest ms late"
# The time the game's thread spent handing each sound over, in µs (the sound
# server can only stall the game there).
longest=$(sound_lines | awk 'NF >= 5 { if ($5 > m) m = $5 } END { print m + 0 }')
echo "sounds: $(sound_lines | awk 'NF >= 5' | wc -l) asked for, the longest took $longest µs" \
  "of the game's thread"
[ "$longest" -lt 500000 ] || fail "a sound held the game for $longest µs"
# What the game said of it: one line for each loss it noticed (the second
# kill comes just before the exit, with no sound asked for in between), one
# for the return, and nothing else.
said=$(grep '^vorlen:' "$LOG" || true)
losses=$(count ' lost$')
[ "$losses" -ge 1 ] && [ "$(grep -c 'went away' <<<"$said")" = "$losses" ] &&
  [ "$(grep -c 'is back' <<<"$said")" = 1 ] && [ "$(wc -l <<<"$said")" = $((losses + 1)) ] ||
  fail "the game said: $said"
echo PASS
