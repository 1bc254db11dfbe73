#!/usr/bin/env bash
# The game killed outright (SIGKILL) again and again around the save at exit:
# Config.ini is always either the old file or the new one, complete, both
# occur, a game that exits by itself has saved, and at most one temporary file
# is left by a kill. A later save removes temporary
# files older than a minute.
source "$(dirname "$0")/lib.sh"

ROUNDS=${ROUNDS:-30}
MAX_ROUNDS=${MAX_ROUNDS:-90}
STEP_MS=${STEP_MS:-4}

# The old file has LF line ends; the game saves the same settings with CR LF,
# so the two are told apart byte for byte.
printf '[Config]\nballColor=3\nboardStyle=8\nsoundeffect=0\ngamemode=1\n' >"$WORK/Config.old"
printf '[Config]\r\nballColor=3\r\nboardStyle=8\r\nsoundeffect=0\r\ngamemode=1\r\n' >"$WORK/Config.new"

count_temps() { find "$WORK" -maxdepth 1 -name '.Config.ini.*' | wc -l; }

# The kill comes at delays rising from 0 after the click (by STEP_MS and an
# eighth of the delay so far: close together where the save begins on a fast
# machine, and reaching far enough on a slow one), until a round where the game
# has exited by itself before it; then the delays start again from 0. So the kills sweep again and again across the whole save, on a
# slow machine as on a fast one. The rounds go on until the kills have left both
# the old file and the new one, at least ROUNDS rounds and at most MAX_ROUNDS.
old=0 new_killed=0 new_exited=0 temps_left=0 sweeps=1 delay_ms=0 round=0 longest=0
while [ "$round" -lt "$ROUNDS" ] || [ "$old" = 0 ] || [ $((new_killed + new_exited)) = 0 ]; do
  [ "$round" -lt "$MAX_ROUNDS" ] ||
    fail "after $round rounds (kills 0..$longest ms after the click): old file $old times, new file $((new_killed + new_exited)) times; both must occur"
  round=$((round + 1))
  cp "$WORK/Config.old" "$WORK/Config.ini"
  start_game
  delay=$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))
  # "退出游戏", with the kill $delay s after the click goes out. The pointer is
  # on the button first, and the kill is on its way before the click, so that
  # neither xdotool's start nor its lingering after the click shifts the time.
  xdotool mousemove --window "$WIN" 370 387
  (sleep "$delay" && kill -KILL "$GAME_PID" 2>/dev/null) &
  killer=$!
  xdotool click --delay 0 1
  wait "$killer" || true
  status=0
  wait "$GAME_PID" 2>/dev/null || status=$?
  GAME_PID=""

  what="round $round (kill $delay_ms ms after the click)"
  if cmp -s "$WORK/Config.ini" "$WORK/Config.old"; then
    result=old
  elif cmp -s "$WORK/Config.ini" "$WORK/Config.new"; then
    result=new
  else
    fail "$what: Config.ini is neither the old nor the new file: $(cat -A "$WORK/Config.ini" 2>&1)"
  fi
  case "$status/$result" in
    137/old) old=$((old + 1)) ;;
    137/new) new_killed=$((new_killed + 1)) ;;
    0/new) new_exited=$((new_exited + 1)) ;;
    0/old) fail "$what: the game exited by itself without saving" ;;
    *) fail "$what: the game ended with status $status; stderr: $(game_stderr)" ;;
  esac
  [ -n "${VERBOSE:-}" ] && echo "$what: status $status, $result file"
  temps=$(count_temps)
  [ "$temps" -le 1 ] || fail "$what: $temps temporary files left"
  temps_left=$((temps_left + temps))
  # A temporary file of this round is fresh, and so is kept by the next save; clear it
  # so that each round counts its own.
  find "$WORK" -maxdepth 1 -name '.Config.ini.*' -delete

  [ "$delay_ms" -gt "$longest" ] && longest=$delay_ms
  if [ "$status" = 0 ]; then
    delay_ms=0
    sweeps=$((sweeps + 1))
  else
    delay_ms=$((delay_ms + STEP_MS + delay_ms / 8))
  fi
done
echo "$round rounds in $sweeps sweeps of kills 0..$longest ms after the click: old file $old times," \
  "new file $new_killed times by a kill after the save and $new_exited times by the exit;" \
  "$temps_left temporary files left"

# A temporary file two minutes old (a save killed long ago) goes at the next save.
cp "$WORK/Config.old" "$WORK/Config.ini"
printf '[Config]\r\nballColor=3\r\n' >"$WORK/.Config.ini.a1B2c3"
touch -d '2 minutes ago' "$WORK/.Config.ini.a1B2c3"
start_game
click_until "$WIN" 370 387 '! kill -0 "$GAME_PID" 2>/dev/null' "the game did not exit after 退出游戏"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
cmp -s "$WORK/Config.ini" "$WORK/Config.new" || fail "the save at exit wrote $(cat -A "$WORK/Config.ini")"
[ "$(count_temps)" = 0 ] || fail "temporary files left after a completed save: $(ls -a "$WORK")"
eval "$(xdotool mousemove 7 9 getmouselocation --shell)"
[ "$X,$Y" = "7,9" ] || fail "pointer held after the kills: $X,$Y"
echo PASS
