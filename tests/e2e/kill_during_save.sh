#!/usr/bin/env bash
# The game killed outright (SIGKILL) again and again around the save at exit:
# Config.ini is always either the old file or the new one, complete, and at
# most one temporary file is left by a kill. A later save removes temporary
# files older than a minute.
source "$(dirname "$0")/lib.sh"

ROUNDS=${ROUNDS:-30}
SEED=${SEED:-$$}
RANDOM=$SEED
echo "seed $SEED, $ROUNDS rounds"

# The old file has LF line ends; the game saves the same settings with CR LF,
# so the two are told apart byte for byte.
printf '[Config]\nballColor=3\nboardStyle=8\nsoundeffect=0\ngamemode=1\n' >"$WORK/Config.old"
printf '[Config]\r\nballColor=3\r\nboardStyle=8\r\nsoundeffect=0\r\ngamemode=1\r\n' >"$WORK/Config.new"

count_temps() { find "$WORK" -maxdepth 1 -name '.Config.ini.*' | wc -l; }

old=0 new=0 temps_left=0
for round in $(seq "$ROUNDS"); do
  cp "$WORK/Config.old" "$WORK/Config.ini"
  start_game
  delay=$(printf '0.%03d' $((RANDOM % 31)))
  # "退出游戏", with the kill 0..30 ms after the click goes out. The pointer is
  # on the button first, and the kill is on its way before the click, so that
  # neither xdotool's start nor its lingering after the click shifts the time.
  xdotool mousemove --window "$WIN" 370 387
  (sleep "$delay" && kill -KILL "$GAME_PID" 2>/dev/null) &
  killer=$!
  xdotool click --delay 0 1
  wait "$killer" || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""

  if cmp -s "$WORK/Config.ini" "$WORK/Config.old"; then
    old=$((old + 1))
    [ -n "${VERBOSE:-}" ] && echo "round $round: kill after $delay s: old"
  elif cmp -s "$WORK/Config.ini" "$WORK/Config.new"; then
    new=$((new + 1))
    [ -n "${VERBOSE:-}" ] && echo "round $round: kill after $delay s: new"
  else
    fail "round $round (kill after $delay s): Config.ini is neither the old nor the new file: $(cat -A "$WORK/Config.ini" 2>&1)"
  fi
  temps=$(count_temps)
  [ "$temps" -le 1 ] || fail "round $round: $temps temporary files left"
  temps_left=$((temps_left + temps))
  # A temporary file of this round is fresh, and so is kept by the next save; clear it
  # so that each round counts its own.
  find "$WORK" -maxdepth 1 -name '.Config.ini.*' -delete
done
echo "Config.ini after the kills: old $old times, new $new times; $temps_left temporary files left"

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
