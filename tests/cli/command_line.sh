#!/usr/bin/env bash
# The command line: --version and --help answer without a display, Qt's own
# options still reach Qt, and anything else is refused with status 2. With no
# display to open the game says so in one line and ends with status 3, and
# --display names the X display to open.
# Usage: command_line.sh <path of the game> <project version>
set -uo pipefail

# Qt keeps some start-up allocations to the end; a sanitizer build must not count them.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

GAME="$1"
VERSION="$2"
OUT=$(mktemp -d /tmp/vorlen-cli-XXXXXX)
GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
  rm -rf "$OUT"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs the game with no display at all; sets STATUS, and OUT/stdout, OUT/stderr.
run_headless() {
  # A game that took an argument for its own would start and run: cut it short.
  timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$GAME" "$@" >"$OUT/stdout" 2>"$OUT/stderr"
  STATUS=$?
}

run_headless --version
[ "$STATUS" = 0 ] || fail "--version: status $STATUS"
[ "$(cat "$OUT/stdout")" = "vorlen $VERSION" ] || fail "--version printed: $(cat "$OUT/stdout")"

run_headless --help
[ "$STATUS" = 0 ] || fail "--help: status $STATUS"
grep -q '^Usage: vorlen' "$OUT/stdout" || fail "--help has no usage line"
grep -q -- '--version' "$OUT/stdout" || fail "--help does not name --version"
grep -q 'F3' "$OUT/stdout" || fail "--help does not list the keys"

# Refused before Qt starts, with or without Qt options that Qt must take for
# itself: with no display at all the only output is the game's one line (Qt,
# had it started, would abort the program for want of a display). Each case:
# the arguments, then the line the game says.
refusals=(
  "--bogus|unknown option 'bogus'"
  "-platform offscreen --bogus|unknown option 'bogus'"
  "--platform offscreen -x|unknown option 'x'"
  "-platform offscreen level3|unknown argument 'level3'"
  "-style|missing value after '-style'"
  "-display :99 -geometry 100x100 --style=fusion extra|unknown argument 'extra'"
  "-reverse -x -y|unknown options: x, y"
  "--platform=xcb -sync -nograb level3|unknown argument 'level3'"
  "-|unknown argument '-'"
  "--display|missing value after '--display'"
  "--check|missing value after '--check'"
  "--replay|missing value after '--replay'"
  "--check=|missing value after '--check'"
)
for refusal in "${refusals[@]}"; do
  args=${refusal%%|*}
  said="vorlen: ${refusal#*|} (see vorlen --help)"
  # shellcheck disable=SC2086
  run_headless $args
  [ "$STATUS" = 2 ] || fail "'$args': status $STATUS, expected 2"
  [ ! -s "$OUT/stdout" ] || fail "'$args' printed to stdout: $(cat "$OUT/stdout")"
  [ "$(cat "$OUT/stderr")" = "$said" ] || fail "'$args': expected \"$said\", got: $(cat "$OUT/stderr")"
done

# No display to open: one line that says how to name one, status 3, never
# Qt's abort. --display NAME (in its four spellings) names the X display.
for args in "" "-platform xcb" "--display=:41" "--display :41" "-display :41" "-display=:41"; do
  # shellcheck disable=SC2086
  run_headless $args
  [ "$STATUS" = 3 ] || fail "'$args' with no display: status $STATUS, expected 3: $(cat "$OUT/stderr")"
  [ ! -s "$OUT/stdout" ] || fail "'$args' printed to stdout: $(cat "$OUT/stdout")"
  [ "$(wc -l <"$OUT/stderr")" = 1 ] && grep -q '^vorlen: cannot open .*display.*--display NAME' "$OUT/stderr" ||
    fail "'$args' with no display: expected one line on opening a display, got: $(cat "$OUT/stderr")"
  case "$args" in *41*) grep -q "':41'" "$OUT/stderr" || fail "'$args': the display :41 is not named" ;; esac
done
# A Wayland display that no compositor answers, and one with no X display beside it.
timeout 30 env -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$OUT" WAYLAND_DISPLAY=wayland-none \
  "$GAME" >"$OUT/stdout" 2>"$OUT/stderr"
STATUS=$?
[ "$STATUS" = 3 ] || fail "a Wayland display with no compositor: status $STATUS: $(cat "$OUT/stderr")"
[ "$(wc -l <"$OUT/stderr")" = 1 ] && grep -q "^vorlen: cannot open the Wayland display 'wayland-none'" "$OUT/stderr" ||
  fail "a Wayland display with no compositor: $(cat "$OUT/stderr")"

# --display naming the running X display (test.sh's) opens it, with DISPLAY unset.
start_shown() {
  "$@" >"$OUT/stdout" 2>"$OUT/stderr" &
  GAME_PID=$!
  for _ in $(seq 300); do
    grep -q '^shown ' "$OUT/stdout" && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended: $* : $(cat "$OUT/stderr")"
    sleep 0.1
  done
  grep -q '^shown ' "$OUT/stdout" || fail "the game did not show its window: $*"
  kill "$GAME_PID"
  wait "$GAME_PID"
  GAME_PID=""
}
if [ -n "${DISPLAY:-}" ]; then
  start_shown env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM VORLEN_REPORT_SHOWN=1 \
    "$GAME" --display "$DISPLAY"
else
  echo "no X display given: --display NAME not tried with a running display"
fi

# Qt's options alone: the game starts and paints its window.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM VORLEN_REPORT_SHOWN=1 \
  "$GAME" --platform offscreen -style fusion >"$OUT/stdout" 2>"$OUT/stderr" &
GAME_PID=$!
for _ in $(seq 300); do
  grep -q '^shown ' "$OUT/stdout" && break
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended with Qt's options: $(cat "$OUT/stderr")"
  sleep 0.1
done
grep -q '^shown ' "$OUT/stdout" || fail "the game did not show its window with Qt's options"
echo PASS
