#!/usr/bin/env bash
# What the running game costs against an empty Qt window, in one run on a
# private Xvfb. For several rounds (the order of the programs swapped every
# round) it starts
#   - the game: its title screen idle; in play with the ball on the paddle
#     while the pointer sweeps along the field; the ball in flight; and its
#     peak memory (VmHWM) at the end;
#   - the reference window (bench/reference_window.cpp, an empty Qt window
#     that follows the pointer): idle, and while the pointer sweeps over it;
#   - lbreakout2, when installed: its menu idle, and the pointer sweeping.
# The pointer sweep is bench/pointer_sweep: XTest motions at a steady 125 a
# second (a common mouse rate); the rate it achieved is printed.
#
# CPU is the time the program's threads ran (/proc/<pid>/task/*/schedstat,
# nanoseconds) over the measured stretch, as % of one core; the X server's
# own work is printed beside it, not counted in it. Each figure is the median
# over the rounds, with each a ratio to the reference's figure in the same
# scenario.
#
# Usage: bench/cpu.sh [release build folder] [rounds] [seconds per scenario]
#   (defaults: build-rel, 5, 10). Build it first:
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLEN_TESTS=OFF -DVORLEN_BENCHMARKS=ON
#   cmake --build build-rel
build=$(realpath "${1:-build-rel}")
rounds=${2:-5}
secs=${3:-10}
source "$(dirname "$0")/lib.sh"
command -v xdotool >/dev/null || {
  echo "needs xdotool" >&2
  exit 1
}
start_display
rate=125

# Starts program $1 (vorlen, reference or lbreakout2) and waits until its
# window is up and has settled; sets RUN_PID and WIN.
start_program() {
  local name
  case "$1" in
    vorlen)
      fresh_game
      VORLEN_REPORT_SHOWN=1 "$GAME" >"$WORK/out" 2>"$WORK/err" &
      name='^Vorlen$'
      ;;
    reference)
      "$REFERENCE" >/dev/null 2>&1 &
      name='^Vorlen reference$'
      ;;
    lbreakout2)
      "$LBREAKOUT2" >/dev/null 2>&1 &
      name='LBreakout2'
      ;;
  esac
  RUN_PID=$!
  settled_window "$name" "$1"
}

stop_program() {
  kill "$RUN_PID" 2>/dev/null || true
  wait "$RUN_PID" 2>/dev/null || true
  RUN_PID=""
}

# measure <program> <scenario> [command...]: runs the command (or sleeps) for
# $secs seconds and appends "<program CPU %> <Xvfb CPU %>" to the scenario's file.
measure() {
  local program=$1 scenario=$2 p0 x0 p1 x1 t0 t1
  shift 2
  p0=$(cpu_ns "$RUN_PID")
  x0=$(cpu_ns "$XVFB_PID")
  t0=$(date +%s%N)
  if [ $# -gt 0 ]; then "$@"; else sleep "$secs"; fi
  t1=$(date +%s%N)
  p1=$(cpu_ns "$RUN_PID")
  x1=$(cpu_ns "$XVFB_PID")
  awk -v p="$((p1 - p0))" -v x="$((x1 - x0))" -v t="$((t1 - t0))" \
    'BEGIN {printf "%.3f %.3f\n", 100 * p / t, 100 * x / t}' >>"$WORK/$program.$scenario"
}

# The pointer sweeps along a row of the window, back and forth, at $rate moves a second.
sweep() { "$POINTER_SWEEP" "$WIN" "$1" "$2" "$3" "$rate" "$secs" >>"$WORK/sweep.rates"; }

# Clicks every half second with the pointer still: a click launches the ball
# again whenever it is back on the paddle after a loss, and does nothing while
# the ball flies.
relaunch() {
  local args=() i
  for ((i = 0; i < secs * 2; i++)); do args+=(click 1 sleep 0.5); done
  xdotool "${args[@]}"
}

round_vorlen() {
  start_program vorlen
  measure vorlen idle
  xdotool mousemove --window "$WIN" 370 282 click 1 # "开始游戏"
  sleep 2.5                                         # the start blink
  measure vorlen sweep sweep 20 720 550
  xdotool mousemove --window "$WIN" 370 550 click 1
  measure vorlen flight relaunch
  awk '/^VmHWM/ {print $2}' "/proc/$RUN_PID/status" >>"$WORK/vorlen.hwm"
  stop_program
}

round_other() {
  start_program "$1"
  measure "$1" idle
  measure "$1" sweep sweep 20 620 300
  stop_program
}

programs=(reference vorlen)
[ -n "$LBREAKOUT2" ] && programs+=(lbreakout2)
for r in $(seq "$rounds"); do
  order=("${programs[@]}")
  [ $((r % 2)) -eq 0 ] && order=($(printf '%s\n' "${programs[@]}" | tac))
  for p in "${order[@]}"; do
    if [ "$p" = vorlen ]; then round_vorlen; else round_other "$p"; fi
  done
  echo "round $r of $rounds done" >&2
done

# column <file> <n>: the median of column n.
column() { awk -v n="$2" '{print $n}' "$1" | stats | awk '{print $1}'; }

machine
echo "CPU, $rounds rounds alternating, ${secs} s each: median % of one core (the X server's own beside it)"
read -r achieved _ <<<"$(awk '{print $7}' "$WORK/sweep.rates" | stats)"
read -r late _ <<<"$(awk '{print $10}' "$WORK/sweep.rates" | stats)"
printf 'pointer sweep: %s moves/s asked, %.1f achieved (median), a move at most %.1f ms late (median of the worst)\n' \
  "$rate" "$achieved" "$late"
ref_idle=$(column "$WORK/reference.idle" 1)
ref_sweep=$(column "$WORK/reference.sweep" 1)
printf '%-44s %-10s %-8s %-12s\n' "" "program" "Xvfb" "ratio"
row() { # label file reference-figure [note]
  local own x
  own=$(column "$2" 1)
  x=$(column "$2" 2)
  printf '%-44s %-10s %-8s %s\n' "$1" "$(printf '%.2f %%' "$own")" "$(printf '%.2f %%' "$x")" \
    "${4:-x$(ratio "$own" "$3") of the reference}"
}
row "reference (empty Qt): idle" "$WORK/reference.idle" "$ref_idle"
row "reference (empty Qt): pointer sweeping" "$WORK/reference.sweep" "$ref_sweep"
row "vorlen: title screen idle" "$WORK/vorlen.idle" "$ref_idle"
row "vorlen: ball on the paddle, pointer sweeping" "$WORK/vorlen.sweep" "$ref_sweep"
row "vorlen: ball in flight" "$WORK/vorlen.flight" "$ref_idle" "(no reference: nothing moves there)"
if [ -n "$LBREAKOUT2" ]; then
  row "lbreakout2: menu idle" "$WORK/lbreakout2.idle" "$ref_idle"
  row "lbreakout2: pointer sweeping" "$WORK/lbreakout2.sweep" "$ref_sweep"
else
  echo "(lbreakout2 is not installed: not compared)"
fi
read -r hwm lo hi _ <<<"$(stats <"$WORK/vorlen.hwm")"
printf 'vorlen peak memory (VmHWM): median %.1f MiB (%.1f-%.1f)\n' "$(echo "$hwm / 1024" | bc -l)" \
  "$(echo "$lo / 1024" | bc -l)" "$(echo "$hi / 1024" | bc -l)"
grep -q 'no sound' "$WORK/err" 2>/dev/null && echo "(sound: $(grep 'no sound' "$WORK/err"))"
exit 0
