#!/usr/bin/env bash
# Start-up of the game against an empty Qt window, in one run on a private
# Xvfb: the game, the reference window (bench/reference_window.cpp: 740 x 600,
# paints once) and, when installed, lbreakout2, started in turn for several
# rounds (the order swapped every round). Each start is timed by
# bench/launch_timer from the fork that execs the program to
#   - its first paint: the end of the program's first paintEvent, which the
#     game and the reference window report themselves (VORLEN_REPORT_SHOWN=1);
#   - its window mapped: the MapNotify the X server sends, which any program
#     has (lbreakout2 is timed by this one alone).
# Prints the median, min and max of each, and each median as a ratio to the
# reference window's, measured in the same run; then the CPU time the main
# thread had used by its first paint (less sensitive to other work on the
# machine than the wall clock), and the wall-clock time of each step of the
# start the game and the reference report (VORLEN_TRACE_STARTUP=1).
#
# Usage: bench/startup.sh [release build folder] [rounds]
#   (defaults: build-rel, 15). Build it first:
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLEN_TESTS=OFF -DVORLEN_BENCHMARKS=ON
#   cmake --build build-rel
build=$(realpath "${1:-build-rel}")
rounds=${2:-15}
source "$(dirname "$0")/lib.sh"
start_display
export VORLEN_REPORT_SHOWN=1 VORLEN_TRACE_STARTUP=1

programs=(reference reference-text vorlen)
[ -n "$LBREAKOUT2" ] && programs+=(lbreakout2)

# One start of program $1; appends "mapped <ms>" (and "shown <ms>") to its file.
start_once() {
  case "$1" in
    vorlen)
      fresh_game
      "$LAUNCH_TIMER" --wait-shown "$GAME" 2>/dev/null
      ;;
    reference) "$LAUNCH_TIMER" --wait-shown "$REFERENCE" 2>/dev/null ;;
    reference-text) "$LAUNCH_TIMER" --wait-shown "$REFERENCE" --text 2>/dev/null ;;
    lbreakout2) "$LAUNCH_TIMER" "$LBREAKOUT2" >/dev/null 2>&1 ;;
  esac >>"$WORK/$1.times" || echo "(one start of $1 timed out)" >&2
}

# One start of each, not counted: the files they read are in the page cache
# for every program alike.
for p in "${programs[@]}"; do start_once "$p"; done
for p in "${programs[@]}"; do : >"$WORK/$p.times"; done
for r in $(seq "$rounds"); do
  order=("${programs[@]}")
  [ $((r % 2)) -eq 0 ] && order=($(printf '%s\n' "${programs[@]}" | tac))
  for p in "${order[@]}"; do start_once "$p"; done
done

# figure <program> <event>: "median min max count" in ms.
figure() { awk -v e="$2" '$1 == e {print $2}' "$WORK/$1.times" | stats; }

machine
echo "start-up, $rounds rounds alternating, ms after exec: median (min-max); ratio = median / the reference's median"
printf '%-26s %-28s %-28s\n' "" "to first paint" "to window mapped"
read -r ref_shown _ <<<"$(figure reference shown)"
read -r ref_mapped _ <<<"$(figure reference mapped)"
for p in "${programs[@]}"; do
  label=$p
  [ "$p" = reference ] && label="reference (empty Qt)"
  [ "$p" = reference-text ] && label="  the same, with two lines"
  cells=()
  for e in shown mapped; do
    read -r med lo hi n <<<"$(figure "$p" "$e")"
    if [ "$n" -eq 0 ]; then
      cells+=("-")
    else
      base=$ref_shown
      [ "$e" = mapped ] && base=$ref_mapped
      cells+=("$(printf '%.1f (%.1f-%.1f) x%s' "$med" "$lo" "$hi" "$(ratio "$med" "$base")")")
    fi
  done
  printf '%-26s %-28s %-28s\n' "$label" "${cells[0]}" "${cells[1]}"
done
read -r ref_cpu _ <<<"$(figure reference cpu)"
for p in reference reference-text vorlen; do
  read -r med lo hi n <<<"$(figure "$p" cpu)"
  printf '%-26s main thread CPU to first paint: %.1f ms (%.1f-%.1f) x%s\n' "$p" "$med" "$lo" "$hi" \
    "$(ratio "$med" "$ref_cpu")"
done
echo "steps of the start, median ms after exec (main: main() entered; application: QApplication"
echo "made; window: the window made; show: show() returned; field-painted: the game's field painted):"
for p in reference reference-text vorlen; do
  line=""
  for step in main application window show field-painted shown; do
    read -r med _ _ n <<<"$(figure "$p" "$step")"
    [ "$n" -gt 0 ] && line+="$(printf '%s %.1f  ' "$step" "$med")"
  done
  printf '  %-10s %s\n' "$p" "$line"
done
[ -n "$LBREAKOUT2" ] || echo "(lbreakout2 is not installed: not compared)"
[ -n "$LBREAKOUT2" ] && echo "(lbreakout2 reports no paint of its own: timed to its window mapped only)"
exit 0
