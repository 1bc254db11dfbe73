#!/usr/bin/env bash
# Times the real game from exec to its window first painted on an X display,
# as the median of several runs. Usage: bench/startup.sh [path/to/vorlen] [runs]
# Without DISPLAY it starts a private Xvfb.
set -euo pipefail
game=${1:-build/vorlen}
runs=${2:-9}
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :97 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb' EXIT
  export DISPLAY=:97
  sleep 1
fi
export QT_QPA_PLATFORM=xcb VORLEN_REPORT_SHOWN=1
times=()
for _ in $(seq "$runs"); do
  out=$(mktemp)
  start=$(date +%s.%N)
  "$game" >"$out" 2>/dev/null &
  pid=$!
  for _ in $(seq 200); do grep -q '^shown' "$out" && break; sleep 0.01; done
  shown=$(awk '/^shown/ {print $2}' "$out")
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  rm -f "$out"
  times+=("$(echo "($shown - $start) * 1000" | bc -l)")
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "start-up to first paint: median %.1f ms (min %.1f, max %.1f, %d runs)\n", a[int((NR+1)/2)], a[1], a[NR], NR}'
