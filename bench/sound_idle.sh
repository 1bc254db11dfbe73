#!/usr/bin/env bash
# What the game and a sound server cost together where nothing sounds, and how
# soon the first sound after a silence is heard: two builds of the game side
# by side (say, the commit before a change and the change), round after round
# in the same run, each against a PulseAudio of the bench's own (a null sink,
# module-suspend-on-idle loaded as a desktop's default configuration loads it)
# on an Xvfb of its own.
#
# Scenarios, each measured over <seconds> once the game has settled (the title
# up for 3 s, a pop-up or the pause 3 s old):
#   title-on     the title screen idle, sound on
#   title-off    the title screen idle, sound off (soundeffect=0)
#   pause-on     a run paused with F3, sound on
#   play-off     a run, the ball in flight (relaunched when lost), sound off
#   play-on      the same with the sound on: the server's cost beside the game's
# CPU is the time the threads ran (/proc/<pid>/task/*/schedstat) as % of one
# core; for each, the game's, the server's and both, and whether the server
# held a playback stream and let its sink suspend at the end.
#
# Then the first sound after a silence: from the title, F2, the start blink,
# a click launches the ball (sound 1, the first for seconds) and F4 ends the
# run; the sink's monitor is recorded meanwhile and each launch is found in
# it (tests/e2e/sound_check.py), its delay after the moment the game played it.
#
# Usage: bench/sound_idle.sh OLD_BUILD NEW_BUILD [rounds] [seconds]   (3, 10)
#   Each build folder holds a Release build's vorlen and sounds/, e.g.
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLEN_TESTS=OFF
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
rounds=${3:-3}
secs=${4:-10}
here=$(cd "$(dirname "$0")" && pwd)
e2e="$here/../tests/e2e"
for tool in Xvfb xdotool pulseaudio pactl parec python3; do
  command -v "$tool" >/dev/null || {
    echo "needs $tool" >&2
    exit 1
  }
done

WORK=$(mktemp -d /tmp/vorlen-sound-bench-XXXXXX)
XVFB_PID=""
RUN_PID=""
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
now_ms() { date +%s%3N; }
wait_until() {
  local deadline=$(($(now_ms) + ${2:-10} * 1000))
  until eval "$1"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
stop_process() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || return 0
  wait "$1" 2>/dev/null || true
}
cleanup() {
  stop_process "$RUN_PID"
  stop_process "$XVFB_PID"
  rm -rf "$WORK"
}
# The e2e tests' private PulseAudio (start_sound_server, record_sink, ...).
source "$e2e/sound_server.sh"
# With the module a desktop loads: an output nothing plays into suspends.
sed -i '1i load-module module-suspend-on-idle' "$PULSE_DIR/server.pa"

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f", s}'; }
median() { sort -g | awk '{a[NR] = $1} END {if (NR == 0) print "nan"; else print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

: >"$WORK/display"
exec {fd}>"$WORK/display"
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
XVFB_PID=$!
exec {fd}>&-
wait_until 'grep -q "^[0-9]" "$WORK/display"' 10 || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$WORK/display")" QT_QPA_PLATFORM=xcb
unset SDL_AUDIODRIVER
start_sound_server

for b in old new; do
  mkdir -p "$WORK/$b"
  src=$old
  [ $b = new ] && src=$new
  cp "$src/vorlen" "$WORK/$b/"
  cp -r "$src/sounds" "$WORK/$b/"
done

# start_game <build> <sound 0|1>: the game from its folder with a fresh Config.ini.
start_game() {
  local dir="$WORK/$1"
  printf '[Config]\r\nballColor=1\r\nboardStyle=1\r\nsoundeffect=%s\r\ngamemode=0\r\n' "$2" \
    >"$dir/Config.ini"
  : >"$dir/out"
  VORLEN_REPORT_SHOWN=1 VORLEN_TRACE_SOUND=1 "$dir/vorlen" >"$dir/out" 2>>"$dir/err" &
  RUN_PID=$!
  wait_until 'grep -q "^shown" "$dir/out"' 30 || fail "$1: no window"
  WIN=$(xdotool search --all --onlyvisible --pid "$RUN_PID" --name '^Vorlen$' | head -n1)
}
stop_game() {
  stop_process "$RUN_PID"
  RUN_PID=""
}
key() { xdotool windowfocus --sync "$WIN" 2>/dev/null || true; xdotool key "$1"; }
start_run() {
  key F2
  sleep 2.5 # the start blink
}
# Clicks on the field every half second: launches the ball whenever it rests
# on the paddle.
relaunch() {
  local args=() i
  for ((i = 0; i < secs * 2; i++)); do args+=(click 1 sleep 0.5); done
  xdotool mousemove --window "$WIN" 370 550 "${args[@]}"
}
streams() { pactl list short sink-inputs 2>/dev/null | wc -l; }
sink_state() { pactl list short sinks 2>/dev/null | awk '$2 == "vorlen" {print $NF}'; }

# measure <build> <scenario> [command...]: the game's and the server's CPU % over
# $secs seconds, then the streams and the sink's state.
measure() {
  local b=$1 scenario=$2 g0 s0 t0 g1 s1 t1
  shift 2
  g0=$(cpu_ns "$RUN_PID") s0=$(cpu_ns "$SERVER_PID") t0=$(date +%s%N)
  if [ $# -gt 0 ]; then "$@"; else sleep "$secs"; fi
  g1=$(cpu_ns "$RUN_PID") s1=$(cpu_ns "$SERVER_PID") t1=$(date +%s%N)
  awk -v g=$((g1 - g0)) -v s=$((s1 - s0)) -v t=$((t1 - t0)) -v n="$(streams)" -v st="$(sink_state)" \
    'BEGIN {printf "%.3f %.3f %.3f %s %s\n", 100 * g / t, 100 * s / t, 100 * (g + s) / t, n, st}' \
    >>"$WORK/$b.$scenario"
}

round() {
  local b=$1
  start_game "$b" 1
  sleep 3
  measure "$b" title-on
  start_run
  key F3
  sleep 3
  measure "$b" pause-on
  key F3
  measure "$b" play-on relaunch
  stop_game
  start_game "$b" 0
  sleep 3
  measure "$b" title-off
  start_run
  measure "$b" play-off relaunch
  stop_game
}

# The launches after a silence of a few seconds each, in one recording.
launches() {
  local b=$1 i
  start_game "$b" 1
  sleep 3
  record_sink "$WORK/$b.raw"
  for i in 1 2 3 4 5; do
    start_run
    sleep 0.5
    xdotool mousemove --window "$WIN" 370 550 click 1
    sleep 1
    key F4
    sleep 3
  done
  stop_recording
  stop_game
  python3 "$e2e/sound_check.py" "$WORK/$b.raw" "$WORK/$b/err" "$WORK/$b/sounds" >"$WORK/$b.check" || true
}

for r in $(seq "$rounds"); do
  if [ $((r % 2)) = 1 ]; then order="old new"; else order="new old"; fi
  for b in $order; do round "$b"; done
  echo "round $r of $rounds done" >&2
done
for b in old new; do launches "$b"; done

echo "machine: $(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo), $(nproc) cores, $(pactl info | sed -n 's/^Server Version: /PulseAudio /p')"
echo "CPU over ${secs} s, median of $rounds rounds, % of one core: game / server / both; playback streams and the sink's state at the end (old | new)"
for s in title-on title-off pause-on play-off play-on; do
  line=$(printf '%-10s' "$s")
  for b in old new; do
    f="$WORK/$b.$s"
    line+=$(printf ' | %5.2f / %5.2f / %5.2f  %s %s' "$(awk '{print $1}' "$f" | median)" \
      "$(awk '{print $2}' "$f" | median)" "$(awk '{print $3}' "$f" | median)" \
      "$(awk '{print $4}' "$f" | sort | uniq | paste -sd/)" "$(awk '{print $5}' "$f" | sort | uniq | paste -sd/)")
  done
  echo "$line  both: new/old x$(awk -v a="$(awk '{print $3}' "$WORK/new.$s" | median)" -v b="$(awk '{print $3}' "$WORK/old.$s" | median)" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "n/a"}')"
done
echo "The launch, the first sound after a silence, heard after the moment the game played it (ms):"
for b in old new; do
  echo "$b: $(awk '/^sound  1 / {print $6}' "$WORK/$b.check" | paste -sd' ')"
done
