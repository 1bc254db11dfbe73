#!/usr/bin/env bash
# No sound server at all (and no sound card): the game starts and plays
# silently, and says why in one line on stderr, not once for each sound.
source "$(dirname "$0")/lib.sh"
# The test's own sound set-up, with its server never started.
source "$(dirname "$0")/sound_server.sh"

unset SDL_AUDIODRIVER
export VORLEN_TRACE_SOUND=1
printf '[Config]\r\nballColor=0\r\nboardStyle=0\r\nsoundeffect=1\r\ngamemode=0\r\n' >"$WORK/Config.ini"
LOG="$WORK/stderr.log"
sound_lines() { grep '^sound [0-9.]* ' "$LOG" || true; }
pixel() {
  import -window "$WIN" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-F]\{6\}'
}
paddle_at() { [ "$(pixel "$1" 507)" != "#323232" ]; }

start_game
click_until "$WIN" 370 282 '[ "$(pixel 40 60)" != "#323232" ]' "no bricks after 开始游戏"
wait_until 'xdotool mousemove --window "$WIN" 400 540 mousemove --window "$WIN" 370 540 &&
            paddle_at 370 && ! paddle_at 100' 20 || fail "the paddle does not follow the pointer"
# Clicks launch the ball; the paddle stays in the middle until the ball is lost.
deadline=$(($(now_ms) + 60000))
until sound_lines | grep -q ' silent 8 '; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the ball was not lost within 60 s: $(sound_lines)"
  xdotool mousemove --window "$WIN" 370 540 click 1
  sleep 0.25
done
kill -TERM "$GAME_PID"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS; stderr: $(grep -v '^sound ' "$LOG")"

asked=$(sound_lines | wc -l)
played=$(sound_lines | grep -c ' played ' || true)
said=$(grep -v '^sound ' "$LOG" || true)
echo "$asked sounds asked for, $played played; the game said: $said"
[ "$played" = 0 ] || fail "$played sounds played without a sound server"
[ "$(wc -l <<<"$said")" = 1 ] && grep -q '^vorlen: no sound: ' <<<"$said" ||
  fail "the game did not say once why it has no sound: $said"
echo PASS
