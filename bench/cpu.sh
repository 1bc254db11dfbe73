#!/usr/bin/env bash
# What the running game costs: CPU share of the game process (Xvfb's own work
# not counted) on the title screen, with the ball on the paddle while the
# pointer sweeps across, and with the ball in flight; its peak memory; and the
# start-up time. Each figure is the median of several runs of the real program
# on a private Xvfb display.
#
# Usage: bench/cpu.sh [path/to/vorlen] [runs] [seconds]
# Build the program first in Release:
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLEN_TESTS=OFF -DVORLEN_BENCHMARKS=ON
#   ninja -C build-rel -j2 vorlen
#
# CPU is utime + stime of the game process from /proc/<pid>/stat over the
# measured window, all threads included; the clock tick is 1/CLK_TCK s, so over
# 10 s one tick is 0.1 % of one core. Peak RSS is VmHWM from /proc/<pid>/status.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "${1:-build-rel/vorlen}")
runs=${2:-5}
secs=${3:-10}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || {
  echo "needs Xvfb and xdotool" >&2
  exit 1
}

work=$(mktemp -d /tmp/vorlen-cpu-XXXXXX)
xvfb=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to fd 5.
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb VORLEN_REPORT_SHOWN=1

# The game runs from a folder of its own, so its Config.ini is a fresh one.
mkdir "$work/game"
cp "$game" "$work/game/vorlen"
[ -d "$(dirname "$game")/sounds" ] && cp -r "$(dirname "$game")/sounds" "$work/game/"
tck=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

start_game() {
  rm -f "$work/game/Config.ini"
  "$work/game/vorlen" >"$work/out" 2>"$work/err" &
  pid=$!
  for _ in $(seq 300); do grep -q '^shown' "$work/out" 2>/dev/null && break; sleep 0.01; done
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --name '^Vorlen$' 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && break
    sleep 0.05
  done
  [ -n "$win" ] || { echo "no game window" >&2; exit 1; }
  sleep 1  # settle: the first paint and the window's late fitting are over
}

stop_game() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

# Percent of one core used by the game while `$@` runs for $secs seconds
# (or while it sleeps, with no command).
measure() {
  local t0 t1
  t0=$(cpu_ticks "$pid")
  if [ $# -gt 0 ]; then "$@"; else sleep "$secs"; fi
  t1=$(cpu_ticks "$pid")
  echo "($t1 - $t0) * 100 / ($tck * $secs)" | bc -l
}

# The pointer sweeps along the paddle's row, about 60 moves a second, in one
# xdotool process (one process per move would cost more than the game).
sweep() {
  local args=() x step=12 n=$((secs * 60)) i=0
  x=20
  while [ $i -lt $n ]; do
    args+=(mousemove --window "$win" "$x" 550 sleep 0.0166)
    x=$((x + step))
    if [ $x -ge 720 ] || [ $x -le 20 ]; then step=$((-step)); fi
    i=$((i + 1))
  done
  xdotool "${args[@]}"
}

# Clicks every half second with the pointer still: a click launches the ball
# again whenever it is back on the paddle after a loss, and does nothing while
# the ball flies.
relaunch() {
  local args=() n=$((secs * 2)) i=0
  while [ $i -lt $n ]; do
    args+=(click 1 sleep 0.5)
    i=$((i + 1))
  done
  xdotool "${args[@]}"
}

start_play() {
  xdotool mousemove --window "$win" 370 282 click 1  # "开始游戏"
  sleep 2.5                                          # the start blink
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

title=() paddle=() flight=() hwm=()
for r in $(seq "$runs"); do
  start_game
  title+=("$(measure)")
  start_play
  paddle+=("$(measure sweep)")
  xdotool mousemove --window "$win" 370 550 click 1
  flight+=("$(measure relaunch)")
  hwm+=("$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")")
  stop_game
  echo "run $r: title ${title[-1]}%, paddle ${paddle[-1]}%, flight ${flight[-1]}%, VmHWM ${hwm[-1]} kB" >&2
done
grep -q 'no sound' "$work/err" 2>/dev/null && echo "(sound: none on this machine: $(cat "$work/err"))"
printf 'CPU, title screen idle (%ss):          median %.2f %% of one core\n' "$secs" \
  "$(printf '%s\n' "${title[@]}" | median)"
printf 'CPU, ball on paddle, pointer sweeping:  median %.2f %% of one core\n' \
  "$(printf '%s\n' "${paddle[@]}" | median)"
printf 'CPU, ball in flight (relaunched):       median %.2f %% of one core\n' \
  "$(printf '%s\n' "${flight[@]}" | median)"
printf 'peak RSS (VmHWM):                       median %d kB\n' \
  "$(printf '%s\n' "${hwm[@]}" | median)"
# Start-up on the same display.
"$here/startup.sh" "$work/game/vorlen" 9
