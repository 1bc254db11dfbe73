#!/usr/bin/env bash
# The time from a pointer move to the paddle drawn, and the ball's step from
# one drawn frame to the next, against a Qt window that draws a bar under the
# pointer, in one run on a private Xvfb. For several rounds (the order swapped
# every round) it starts
#   - the game in level 1, the ball resting on the paddle, and, started afresh,
#     the ball in flight (a click every half second launches it again);
#   - the bar window (bench/bar_window.cpp: 740 x 600, an 87 x 13 bar under
#     the pointer, only the old and new bar repainted);
# and sends each <moves> pointer moves with bench/paint_latency at three
# cadences: 20 to 60 ms apart at random (a slow hand; the same seeds for both
# programs), 8 ms apart (a 125 Hz mouse) and 1 ms apart (a 1000 Hz mouse).
# paint_latency reads the paddle's row back after each drawing XDamage
# reports and counts a move shown when the paddle is first drawn at its place
# or at a newer move's place. The latencies of all rounds are pooled; each
# figure is printed with its difference to the bar window's.
#
# Each run starts its program afresh, and each run of the game sits beside a
# run of the bar window with the same moves. Besides, the CPU of the game
# (ball resting, and in flight) and of the bar window while bench/pointer_sweep
# moves the pointer 1000 times a second, as % of one core (the programs'
# threads, /proc/<pid>/task/*/schedstat), median over the rounds, as a ratio
# to the bar window's; and the ball's step from frame to
# frame with bench/frame_steps (each frame's drawing read back where XDamage
# reports it, the ball found by its colour), on straight stretches, its 5th
# and 95th percentile over the mean.
#
# On a machine busy with other work the tails (p99) measure that work more
# than the programs; VORLEN_BENCH_NICE=-10 (as root) runs the X server, both
# programs and the tools at that scheduling priority, the same for all.
#
# Usage: bench/latency.sh [release build folder] [rounds] [moves]
#   (defaults: build-rel, 3, 400; a round takes about 3 minutes). Build it first:
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLEN_TESTS=OFF -DVORLEN_BENCHMARKS=ON
#   cmake --build build-rel
build=$(realpath "${1:-build-rel}")
rounds=${2:-3}
moves=${3:-400}
source "$(dirname "$0")/lib.sh"
command -v xdotool >/dev/null || {
  echo "needs xdotool" >&2
  exit 1
}
BAR="$build/bench/bar_window"
LATENCY="$build/bench/paint_latency"
FRAME_STEPS="$build/bench/frame_steps"
for f in "$BAR" "$LATENCY" "$FRAME_STEPS"; do
  [ -x "$f" ] || {
    echo "$f is missing; build the Release build with -DVORLEN_BENCHMARKS=ON first" >&2
    exit 1
  }
done
if [ -n "${VORLEN_BENCH_NICE:-}" ]; then
  renice -n "$VORLEN_BENCH_NICE" -p $$ >/dev/null # what this script starts inherits it
  echo "(run at scheduling priority $VORLEN_BENCH_NICE)"
fi
start_display

row=507          # the middle of the paddle's rows, window pixels
pointer_y=550    # the row the game holds the pointer to in play
ball=00DCFA      # the colour of the game's first ball
cadences=(20-60 8 1)
sweep_secs=5
steps_secs=10

# Starts program $1 (vorlen or bar), waits until its window is up and has
# settled; sets RUN_PID and WIN. The game is taken to level 1, the ball on the paddle.
start_program() {
  local name
  case "$1" in
    vorlen)
      fresh_game
      "$GAME" >/dev/null 2>"$WORK/err" &
      name='^Vorlen$'
      ;;
    bar)
      "$BAR" "$row" >/dev/null 2>&1 &
      name='^Vorlen bar$'
      ;;
  esac
  RUN_PID=$!
  settled_window "$name" "$1"
  if [ "$1" = vorlen ]; then
    xdotool mousemove --window "$WIN" 370 282 click 1 # "开始游戏"
    sleep 2.5                                         # the start blink
  fi
}

stop_program() {
  kill "$RUN_PID" 2>/dev/null || true
  wait "$RUN_PID" 2>/dev/null || true
  RUN_PID=""
}

# latency <program> <scenario> <cadence> <seed> [relaunch]
latency() {
  "$LATENCY" "$WIN" "$row" "$pointer_y" "$3" "$moves" "$4" "$WORK/$1.$2.$3" ${5:-} >>"$WORK/latency.log"
}

# cpu_sweep <program> <scenario>: CPU while the pointer sweeps 1000 times a second.
cpu_sweep() {
  local p0 p1 t0 t1
  p0=$(cpu_ns "$RUN_PID")
  t0=$(date +%s%N)
  "$POINTER_SWEEP" "$WIN" 20 720 "$pointer_y" 1000 "$sweep_secs" >>"$WORK/sweep.rates"
  t1=$(date +%s%N)
  p1=$(cpu_ns "$RUN_PID")
  awk -v p="$((p1 - p0))" -v t="$((t1 - t0))" 'BEGIN {printf "%.3f\n", 100 * p / t}' >>"$WORK/$1.cpu.$2"
}

# One run of paint_latency on program $1 (vorlen or bar) started afresh:
# scenario $2 (rest or flight; the bar window has nothing in flight), cadence $3,
# seed $4. The game's ball is launched again and again in flight.
run_latency() {
  start_program "$1"
  if [ "$1" = vorlen ] && [ "$2" = flight ]; then
    latency "$1" "$2" "$3" "$4" relaunch
  else
    latency "$1" "$2" "$3" "$4"
  fi
  stop_program
}

# The CPU of program $1 in scenario $2 under the 1000 Hz sweep.
run_cpu() {
  start_program "$1"
  if [ "$2" = flight ]; then
    xdotool mousemove --window "$WIN" 370 "$pointer_y" click 1
    sleep 0.3
  fi
  cpu_sweep "$1" "$2"
  stop_program
}

# Each run of the game sits beside a run of the bar window with the same
# moves, the two in turn, so that what else the machine does falls on both alike.
for r in $(seq "$rounds"); do
  order=(bar vorlen)
  [ $((r % 2)) -eq 0 ] && order=(vorlen bar)
  for scenario in rest flight; do
    for c in "${cadences[@]}"; do
      for p in "${order[@]}"; do run_latency "$p" "$scenario" "$c" "$r"; done
    done
    for p in "${order[@]}"; do run_cpu "$p" "$scenario"; done
  done
  start_program vorlen
  "$FRAME_STEPS" "$WIN" "$steps_secs" "$ball" "$pointer_y" "$WORK/steps" >>"$WORK/steps.log" || true
  stop_program
  echo "round $r of $rounds done" >&2
done

# pct <file> <p>: the p-th percentile of the numbers in the file.
pct() {
  sort -g "$1" | awk -v p="$2" '{a[NR] = $1} END {
    if (NR == 0) { print "nan"; exit }
    i = int(p / 100 * NR) + 1; if (i > NR) i = NR; print a[i] }'
}
median() { sort -g "$1" | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

machine
echo "pointer to paddle drawn, $rounds rounds alternating, $moves moves a run: ms, p50 / p90 / p99 (difference to the bar window)"
printf '%-28s %-24s %-24s %s\n' "moves" "vorlen" "bar window" "difference"
for scenario in rest flight; do
  for c in "${cadences[@]}"; do
    v="$WORK/vorlen.$scenario.$c"
    b="$WORK/bar.$scenario.$c"
    own="" ref="" diff=""
    for p in 50 90 99; do
      a=$(pct "$v" $p)
      z=$(pct "$b" $p)
      own+="$(printf '%.2f' "$a") / "
      ref+="$(printf '%.2f' "$z") / "
      diff+="$(awk -v a="$a" -v b="$z" 'BEGIN {printf "%+.2f", a - b}') / "
    done
    label="$c ms apart, ball $([ "$scenario" = rest ] && echo resting || echo in flight)"
    printf '%-28s %-24s %-24s %s\n' "$label" "${own% / }" "${ref% / }" "${diff% / }"
  done
done
shown=$(awk '{n += $2; s += $4} END {printf "%d of %d", s, n}' "$WORK/latency.log")
echo "(moves shown: $shown; a move no drawing showed is left out)"

echo "CPU while the pointer sweeps at 1000 moves/s (median % of one core over the rounds)"
read -r achieved _ <<<"$(awk '{print $7}' "$WORK/sweep.rates" | stats)"
printf 'sweep achieved %.0f moves/s (median)\n' "$achieved"
for scenario in rest flight; do
  own=$(median "$WORK/vorlen.cpu.$scenario")
  bar_cpu=$(median "$WORK/bar.cpu.$scenario")
  printf '%-28s %.2f %%, the bar window beside it %.2f %%: x%s\n' \
    "vorlen, ball $([ "$scenario" = rest ] && echo resting: || echo in flight:)" "$own" "$bar_cpu" "$(ratio "$own" "$bar_cpu")"
done

echo "ball in flight, step from one drawn frame to the next ($rounds runs of ${steps_secs} s):"
cat "$WORK/steps.log"
if [ -s "$WORK/steps" ]; then
  printf 'pooled: %d steps on straight stretches, p5 %.2f p95 %.2f of the mean\n' \
    "$(wc -l <"$WORK/steps")" "$(pct "$WORK/steps" 5)" "$(pct "$WORK/steps" 95)"
fi
exit 0
