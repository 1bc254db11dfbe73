#!/usr/bin/env bash
# A run recorded as it is played and watched again: the real game plays a
# short run (a launch, a few seconds of flight, F3) and is closed; its
# recording is found in the player's data folder and checks clean with no
# display at all; `vorlen --replay` plays it in the window, the pointer free,
# and ends where the run ended, the status bar (level, lives, score, clock)
# drawn as it was. One changed pointer move makes the check report a difference.
source "$(dirname "$0")/lib.sh"

replays="$XDG_DATA_HOME/vorlen/replays"

# The status bar, as a fingerprint of its pixels.
status_print() {
  import -window "$WIN" -crop "${WIN_W}x20+0+$((WIN_H - 20))" -depth 8 rgb:- 2>/dev/null |
    md5sum | cut -c1-32
}
# The status bar stays the same for 2.5 s: the run clock stands still, and
# no ball lost comes back meanwhile (2 s), which would show the lives anew.
status_still() {
  local first
  first=$(status_print)
  sleep 2.5
  [ "$(status_print)" = "$first" ]
}

start_game
into_play "the run recorded"
before=$(status_print)
xdotool mousemove --window "$WIN" 300 540 click 1
# The run goes on for three changes of the status bar (the clock's seconds,
# a brick broken, a ball lost).
for _ in 1 2 3; do
  wait_until '[ "$(status_print)" != "$before" ]' 20 || fail "the status bar did not change in play"
  before=$(status_print)
done
# F3 pauses in play, and GAME  PAUSE shows in red; in the two seconds after
# a ball is lost it does nothing: then it is pressed again. (A status bar
# that merely stands still is no proof of the pause: a game starved of the
# processor under load may not draw for seconds, and then the run would go on
# past the picture taken of it.)
paused=""
for _ in 1 2 3 4 5; do
  press F3
  wait_until '[ "$(red_pixels)" -gt 50 ]' 5 && paused=1 && break
done
[ -n "$paused" ] || fail "GAME  PAUSE does not show after F3"
wait_until status_still 15 || fail "the status bar does not stand still in the pause"
played=$(status_print)
import -window "$WIN" -crop "${WIN_W}x20+0+$((WIN_H - 20))" "$WORK/played.png" 2>/dev/null || true
kill -TERM "$GAME_PID"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "the game ended with status $EXIT_STATUS; stderr: $(game_stderr)"

shopt -s nullglob
files=("$replays"/run-*.vorlen-replay)
[ "${#files[@]}" = 1 ] || fail "not one recording in $replays: ${files[*]:-none}; stderr: $(game_stderr)"
file=${files[0]}
head -n 6 "$file" | grep -q '^start level 1 by button start$' &&
  sed -n 3p "$file" | grep -qx 'rules [0-9]*' || fail "the recording's header: $(head -n 6 "$file")"
tail -n 1 "$file" | grep -q ' end closed level 1 score ' || fail "the recording's end: $(tail -n 1 "$file")"

# Checked with no display at all.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$WORK/vorlen" --check "$file" \
  >"$WORK/check.log" 2>&1 || status=$?
[ "$status" = 0 ] || fail "--check: status $status: $(cat "$WORK/check.log")"
grep -q '^level 1, score [0-9]*, lives [0-9]*, clock [0-9:]*, ended: closed$' "$WORK/check.log" ||
  fail "--check printed: $(cat "$WORK/check.log")"
grep -q '^every checkpoint matches' "$WORK/check.log" || fail "--check printed: $(cat "$WORK/check.log")"

# Watched again: the window plays the run at its own pace to its end, where
# the status bar shows what it showed when the run was closed.
start_game --replay "$file"
wait_until 'grep -q "^vorlen: the recording has been played: closed, level 1" "$WORK/stdout.log"' 60 ||
  fail "the replay did not come to its end; stdout: $(cat "$WORK/stdout.log"); stderr: $(game_stderr)"
! pointer_held || fail "the pointer is held while a recording plays"
wait_until '[ "$(status_print)" = "$played" ]' ||
  {
    import -window "$WIN" -crop "${WIN_W}x20+0+$((WIN_H - 20))" "$WORK/replayed.png" 2>/dev/null || true
    fail "the replay's status bar differs from the run's at its end" \
      "($(compare -metric AE "$WORK/played.png" "$WORK/replayed.png" null: 2>&1) pixels)"
  }
press Escape
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "the replay ended with status $EXIT_STATUS; stderr: $(game_stderr)"
[ "$(ls "$replays")" = "$(basename "$file")" ] || fail "watching a run recorded another: $(ls "$replays")"

# The pointer's last move before the launch put 100 pixels further right: the
# paddle and the ball leave from elsewhere, and the check names the
# checkpoint after it.
launch=$(grep -n ' launch$' "$file" | head -n 1 | cut -d: -f1)
[ -n "$launch" ] || fail "no launch in the recording"
move=$(head -n "$launch" "$file" | grep -n ' pointer ' | tail -n 1 | cut -d: -f1)
[ -n "$move" ] || fail "no pointer move before the launch in the recording"
awk -v line="$move" 'NR == line { $3 = $3 + 1500 } { print }' "$file" >"$WORK/changed.vorlen-replay"
status=0
env -u DISPLAY "$WORK/vorlen" --check "$WORK/changed.vorlen-replay" >"$WORK/check.log" 2>&1 || status=$?
[ "$status" = 1 ] || fail "--check of a changed recording: status $status: $(cat "$WORK/check.log")"
grep -q '^first difference at [0-9]* ms: recorded ' "$WORK/check.log" ||
  fail "--check of a changed recording printed: $(cat "$WORK/check.log")"
echo "PASS"
