#!/usr/bin/env bash
# Takes the README's screenshots: the title screen and level 1 in play, from
# the Release game on an Xvfb display of its own, each cropped to the game's
# window, into docs/title.png and docs/level1.png.
# Usage: tools/screenshots.sh [path of the game]   (default: build/vorlen, as ./run.sh builds it)
set -euo pipefail
cd "$(dirname "$0")/.."

GAME=${1:-build/vorlen}
[ -x "$GAME" ] || {
  echo "screenshots: no game at $GAME; build it first (./run.sh)" >&2
  exit 1
}
for tool in Xvfb xdpyinfo xdotool import; do
  command -v "$tool" >/dev/null || {
    echo "screenshots: $tool is missing (./scripts/deps.sh installs it)" >&2
    exit 1
  }
done

# The game runs from a folder of its own: it starts with the default settings
# and leaves the player's Config.ini alone.
WORK=$(mktemp -d /tmp/vorlen-shots-XXXXXX)
cp "$GAME" "$WORK/vorlen"
XVFB_PID="" GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

for n in $(seq 200 260); do
  [ -e "/tmp/.X${n}-lock" ] || {
    display=":$n"
    break
  }
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY="$display"

VORLEN_REPORT_SHOWN=1 QT_QPA_PLATFORM=xcb "$WORK/vorlen" >"$WORK/stdout" 2>"$WORK/stderr" &
GAME_PID=$!
for _ in $(seq 100); do
  grep -q '^shown ' "$WORK/stdout" && break
  sleep 0.1
done
grep -q '^shown ' "$WORK/stdout" || {
  echo "screenshots: the game did not show its window: $(cat "$WORK/stderr")" >&2
  exit 1
}
WIN=$(xdotool search --name '^Vorlen$' | head -n1)
sleep 0.5

mkdir -p docs
import -window "$WIN" docs/title.png
# "开始游戏", then launch the ball once the level stands.
xdotool mousemove --window "$WIN" 370 282 click 1
sleep 2.5
xdotool click 1
sleep 0.5
import -window "$WIN" docs/level1.png
echo "screenshots: wrote docs/title.png and docs/level1.png ($(identify -format '%wx%h' docs/title.png))"
