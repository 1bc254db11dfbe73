#!/usr/bin/env bash
# Settings chosen in the dialog reach Config.ini when the game closes:
# "游戏设置", choose, "确定", "退出游戏", read the file.
source "$(dirname "$0")/lib.sh"

dialog_window() { xdotool search --onlyvisible --name '^游戏设置$' 2>/dev/null | head -n1; }

start_game
# "游戏设置": the second title button, centred at (5550, 4752) twips.
DIALOG=""
click_twips_until 5550 4752 'DIALOG=$(dialog_window); [ -n "$DIALOG" ]' "the settings dialog did not open"
# Under a window manager the dialog is in front before it takes clicks.
if [ -n "$E2E_WM" ]; then
  wait_until 'active_window_is "$DIALOG"' || fail "the settings dialog did not come to the front"
fi
# Points inside the dialog, in pixels: the option circles and a list item.
xdotool mousemove --window "$DIALOG" 104 35 click 1  # 困难 (hard mode)
xdotool mousemove --window "$DIALOG" 264 35 click 1  # 音效关 (sound off)
xdotool mousemove --window "$DIALOG" 135 82 click 1  # 红色 (ball colour 3)
xdotool mousemove --window "$DIALOG" 36 158 click 1  # 样式3 (paddle style 3)
click_until "$DIALOG" 131 235 '[ -z "$(dialog_window)" ]' "the dialog is still open after 确定"

click_twips_until 5550 5802 '! kill -0 "$GAME_PID" 2>/dev/null' "the game did not exit after 退出游戏"
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
expected=$'[Config]\r\nballColor=3\r\nboardStyle=3\r\nsoundeffect=0\r\ngamemode=1\r'
[ "$(cat "$WORK/Config.ini")" = "$expected" ] || fail "unexpected Config.ini: $(cat -A "$WORK/Config.ini")"
echo PASS
