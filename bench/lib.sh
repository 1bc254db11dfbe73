# Shared by the benchmark scripts: a private Xvfb, the programs under test in a
# folder of their own, and the figures' arithmetic.
#
# The including script sets `build` (the Release build folder) first.
set -euo pipefail

WORK=$(mktemp -d /tmp/vorlen-bench-XXXXXX)
XVFB_PID=""
RUN_PID=""
bench_cleanup() {
  [ -n "$RUN_PID" ] && kill "$RUN_PID" 2>/dev/null && wait "$RUN_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap bench_cleanup EXIT

for tool in Xvfb; do
  command -v "$tool" >/dev/null || {
    echo "needs $tool" >&2
    exit 1
  }
done
GAME="$build/vorlen"
REFERENCE="$build/bench/reference_window"
LAUNCH_TIMER="$build/bench/launch_timer"
POINTER_SWEEP="$build/bench/pointer_sweep"
for f in "$GAME" "$REFERENCE" "$LAUNCH_TIMER" "$POINTER_SWEEP"; do
  [ -x "$f" ] || {
    echo "$f is missing; build the Release build with -DVORLEN_BENCHMARKS=ON first" >&2
    exit 1
  }
done
LBREAKOUT2=$(command -v lbreakout2 || true)

# The game runs from a folder of its own, so its Config.ini is a fresh one each time.
mkdir "$WORK/game" "$WORK/home"
cp "$GAME" "$WORK/game/vorlen"
[ -d "$build/sounds" ] && cp -r "$build/sounds" "$WORK/game/"
GAME="$WORK/game/vorlen"
fresh_game() { rm -f "$WORK/game/Config.ini"; }

# A display of our own: Xvfb picks a free number and writes it once it accepts
# connections; -noreset keeps it up between the programs.
start_display() {
  local fd
  : >"$WORK/display"
  exec {fd}>"$WORK/display"
  Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  XVFB_PID=$!
  exec {fd}>&-
  for _ in $(seq 200); do
    grep -q '^[0-9]' "$WORK/display" && break
    sleep 0.05
  done
  grep -q '^[0-9]' "$WORK/display" || {
    echo "Xvfb did not start" >&2
    exit 1
  }
  export DISPLAY=":$(head -n1 "$WORK/display")"
  export QT_QPA_PLATFORM=xcb
  # Other programs (lbreakout2) keep their files here, not in the user's home.
  export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config"
}

# The machine the figures come from, for a reader who compares absolute numbers.
machine() {
  local cpu
  cpu=$(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)
  echo "machine: ${cpu:-unknown CPU}, $(nproc) cores, $(uname -sr), Qt $(qtpaths6 --qt-version 2>/dev/null || echo 6), Xvfb"
}

# stats: reads numbers, one a line; prints "median min max count".
stats() {
  sort -g | awk '{a[NR] = $1}
    END {
      if (NR == 0) { print "nan nan nan 0"; exit }
      m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
      print m, a[1], a[NR], NR
    }'
}

# ratio a b: a / b to two places, or "n/a" when b is not above zero.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "n/a" }'; }

# Waits for the window named like `$1` (a pattern) of the program RUN_PID
# started, sets WIN, and lets it settle: the first paint and the work that
# follows it are over. `$2` names the program in the message when none comes.
settled_window() {
  WIN=""
  for _ in $(seq 200); do
    WIN=$(xdotool search --all --onlyvisible --pid "$RUN_PID" --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$WIN" ] && break
    sleep 0.05
  done
  [ -n "$WIN" ] || {
    echo "no window of $2" >&2
    exit 1
  }
  sleep 1.5
}

# Nanoseconds the threads of process $1 have run so far.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f", s}'; }
