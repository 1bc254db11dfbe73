#!/usr/bin/env bash
# Start-up on a Wayland session, as bench/startup.sh measures it on X11: the
# game and the empty reference window (bench/reference_window) started in
# turn, the order swapped every round, on the headless sway of the Wayland
# tests (tests/wayland/lib.sh) with both WAYLAND_DISPLAY and DISPLAY set, as
# a desktop starts programs. The game then asks the compositor what it
# offers before Qt starts and runs on Wayland itself; the reference runs
# wherever Qt puts it with QT_QPA_PLATFORM=wayland. Each start is timed from
# just before the program is started to its own "shown" line (its first
# frame painted). Prints the median, min and max of each and the game's
# median as a ratio to the reference's.
#
# Usage: bench/startup_wayland.sh <release build folder> [rounds]   (default 15)
build=$(realpath "${1:-build-rel}")
rounds=${2:-15}
set -- "$build/vorlen" "$build/tests/virtual_pointer"
[ -x "$2" ] || set -- "$1" "$(realpath build-test/tests/virtual_pointer)"
source "$(dirname "$0")/../tests/wayland/lib.sh"
"${as_player[@]}" cp "$build/bench/reference_window" "$WORK/"
start_sway

# One start of $1 (vorlen or reference_window); appends its milliseconds to $WORK/$1.times.
start_once() {
  local out="$WORK/$1.out" start shown
  : >"$out"
  start=$(date +%s%N)
  if [ "$1" = vorlen ]; then # the game chooses its platform itself
    "${session[@]}" "DISPLAY=$X_DISPLAY" VORLEN_REPORT_SHOWN=1 "$WORK/$1" >"$out" 2>/dev/null &
  else
    "${session[@]}" "DISPLAY=$X_DISPLAY" QT_QPA_PLATFORM=wayland VORLEN_REPORT_SHOWN=1 "$WORK/$1" >"$out" 2>/dev/null &
  fi
  local pid=$!
  wait_until 'grep -q "^shown " "$out"' 20 || fail "$1 did not show within 20 s"
  shown=$(awk '/^shown / { print $2 }' "$out")
  stop_process "$pid"
  awk -v s="$start" -v e="$shown" 'BEGIN { printf "%.1f\n", (e * 1e9 - s) / 1e6 }' >>"$WORK/$1.times"
}

programs=(reference_window vorlen)
# One start of each, not counted: the files they read are in the page cache for both alike.
for p in "${programs[@]}"; do start_once "$p"; done
for p in "${programs[@]}"; do : >"$WORK/$p.times"; done
for r in $(seq "$rounds"); do
  order=("${programs[@]}")
  [ $((r % 2)) -eq 0 ] && order=(vorlen reference_window)
  for p in "${order[@]}"; do start_once "$p"; done
done
# "median min max" of a program's times.
figure() { sort -n "$WORK/$1.times" | awk '{ t[NR] = $1 } END { printf "%.1f %.1f %.1f", t[int((NR + 1) / 2)], t[1], t[NR] }'; }
read -r ref_median ref_min ref_max <<<"$(figure reference_window)"
read -r game_median game_min game_max <<<"$(figure vorlen)"
echo "start-up on sway (Wayland itself), $rounds rounds alternating, ms from start to first paint: median (min-max)"
echo "reference (empty Qt)  $ref_median ($ref_min-$ref_max) x1.00"
awk -v g="$game_median" -v r="$ref_median" -v lo="$game_min" -v hi="$game_max" \
  'BEGIN { printf "vorlen                %.1f (%.1f-%.1f) x%.2f\n", g, lo, hi, g / r }'
