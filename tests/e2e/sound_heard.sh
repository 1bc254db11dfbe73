#!/usr/bin/env bash
# The game heard through a real sound server: PulseAudio run for the test with
# a null sink, the game on SDL's own choice of driver (as for a player), and
# the sink's monitor recorded while the ball is launched, hits a wall and a
# brick and is lost. Each of those sounds is found in the recording, sample for
# sample, at the moment the game played it, with silence between them; the
# first of them wakes the device, which has rested on the idle title screen.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sound_server.sh"

unset SDL_AUDIODRIVER
export VORLEN_TRACE_SOUND=1
printf '[Config]\r\nballColor=0\r\nboardStyle=0\r\nsoundeffect=1\r\ngamemode=0\r\n' >"$WORK/Config.ini"

start_sound_server
record_sink "$WORK/sink.raw"
start_game

# The sounds the game has played so far, by number.
played_count() { grep -c "^sound [0-9.]* played $1 " "$WORK/stderr.log" || true; }
played_any() { grep -Eq "^sound [0-9.]* played ($1) " "$WORK/stderr.log"; }
# The pointer to a column of the field (two moves: a move to where the
# pointer already is reports nothing).
paddle_to() { xdotool mousemove --window "$WIN" $(($1 + 30)) 540 mousemove --window "$WIN" "$1" 540; }
pixel() {
  import -window "$WIN" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-F]\{6\}'
}
# Whether the paddle (rows 500..514 of the client area) covers column x.
paddle_at() { [ "$(pixel "$1" 507)" != "#323232" ]; }

# Nothing sounds on the title screen: once the device has rested, the game
# holds no playback stream in the server (which can then let its output rest).
wait_until 'grep -q "^sound [0-9.]* resting$" "$WORK/stderr.log"' 20 ||
  fail "the sound device did not rest on the idle title"
[ "$(pactl list short sink-inputs | wc -l)" = 0 ] ||
  fail "a playback stream is open on the idle title: $(pactl list short sink-inputs)"

# "开始游戏"; after the start blink the paddle follows the pointer.
click_until "$WIN" 370 282 '[ "$(pixel 40 60)" != "#323232" ]' "no bricks after 开始游戏"
wait_until 'paddle_to 370 && paddle_at 370 && ! paddle_at 100' 20 ||
  fail "the paddle does not follow the pointer"
# Clicks on the field launch the ball (sound 1). Then the paddle goes to one end of the field, and to the other after
# each rebound off it, until the ball is lost (sound 8). Again with the next
# ball until the ball has met a wall and a brick too (five balls to a game).
ends=(30 710)
for ball in 1 2 3 4; do
  launches=$(played_count 1)
  lost=$(played_count 8)
  # (The game takes no click until the start blink is over, or the ball back.)
  deadline=$(($(now_ms) + 30000))
  until [ "$(played_count 1)" -gt "$launches" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "no launch within 30 s"
    xdotool mousemove --window "$WIN" 370 540 click 1
    sleep 0.25
  done
  side=0
  paddle_to "${ends[$side]}"
  rebounds=$(played_count 1)
  deadline=$(($(now_ms) + 120000))
  until [ "$(played_count 8)" -gt "$lost" ]; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the ball was not lost within 120 s"
    if [ "$(played_count 1)" != "$rebounds" ]; then
      rebounds=$(played_count 1)
      side=$((1 - side))
      paddle_to "${ends[$side]}"
    fi
    sleep 0.05
  done
  played_any 2 && played_any '3|4|6|9|10|11' && break
done
played_any 2 || fail "the ball hit no wall in four balls"
played_any '3|4|6|9|10|11' || fail "the ball hit no brick in four balls"
# The last sound of the ball lost lasts 0.7 s; let it reach the recording.
lost_at=$(grep "^sound [0-9.]* played 8 " "$WORK/stderr.log" | tail -n1 | cut -d' ' -f2)
wait_until 'recorded_past $(awk -v t="$lost_at" "BEGIN { printf \"%.6f\", t + 2 }")' 30 ||
  fail "the recording did not go on after the ball was lost"
stop_recording

# Every sound was played: at once, or once the device it woke was open (the
# launch after the rest); a sound that waited too long for it is let go.
grep '^sound' "$WORK/stderr.log" | grep -Ev ' (played|waiting|too-late) [0-9]|(resting|woken)$' &&
  fail "the game reported sounds it could not play"
python3 "$(dirname "$0")/sound_check.py" "$WORK/sink.raw" "$WORK/stderr.log" "$WORK/sounds" ||
  fail "the sounds are not all in the recording at their moments"
echo PASS
