#!/usr/bin/env bash
# The title screen's "退出游戏" closes the game with status 0 and writes Config.ini.
source "$(dirname "$0")/lib.sh"

start_game
[ -f "$WORK/Config.ini" ] && fail "Config.ini exists before the exit"
# "退出游戏": the fourth title button, centred at (5550, 5802) twips.
click_twips_until 5550 5802 '! kill -0 "$GAME_PID" 2>/dev/null' "the game did not exit after 退出游戏"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS; stderr: $(game_stderr)"
[ -f "$WORK/Config.ini" ] || fail "Config.ini was not written"
expected=$'[Config]\r\nballColor=1\r\nboardStyle=1\r\nsoundeffect=1\r\ngamemode=0\r'
[ "$(cat "$WORK/Config.ini")" = "$expected" ] || fail "unexpected Config.ini: $(cat -A "$WORK/Config.ini")"
echo PASS
