#!/usr/bin/env bash
# Settings chosen in the dialog reach Config.ini when the game closes:
# "游戏设置", choose, "确定", "退出游戏", read the file.
source "$(dirname "$0")/lib.sh"

start_game
# "游戏设置": the second title button, centred at (5550, 4752) twips.
click_twips 5550 4752
DIALOG=""
for _ in $(seq 50); do
  DIALOG=$(xdotool search --onlyvisible --name '^游戏设置$' 2>/dev/null | head -n1 || true)
  [ -n "$DIALOG" ] && break
  sleep 0.1
done
[ -n "$DIALOG" ] || fail "the settings dialog did not open"
sleep 0.3
# Points inside the dialog, in pixels: the option circles and a list item.
xdotool mousemove --window "$DIALOG" 104 35 click 1   # 困难 (hard mode)
xdotool mousemove --window "$DIALOG" 264 35 click 1   # 音效关 (sound off)
xdotool mousemove --window "$DIALOG" 135 82 click 1   # 红色 (ball colour 3)
xdotool mousemove --window "$DIALOG" 36 158 click 1   # 样式3 (paddle style 3)
xdotool mousemove --window "$DIALOG" 131 235 click 1  # 确定
sleep 0.4
xdotool search --onlyvisible --name '^游戏设置$' >/dev/null 2>&1 && fail "the dialog is still open"

click_twips 5550 5802  # 退出游戏
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
expected=$'[Config]\r\nballColor=3\r\nboardStyle=3\r\nsoundeffect=0\r\ngamemode=1\r'
[ "$(cat "$WORK/Config.ini")" = "$expected" ] || fail "unexpected Config.ini: $(cat -A "$WORK/Config.ini")"
echo PASS
