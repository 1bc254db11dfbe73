# Helpers for the end-to-end tests: run the real game in a folder of its own
# on the X display that test.sh started, find its window and drive it with xdotool.
set -euo pipefail

GAME_SRC="$1"
WORK=$(mktemp -d /tmp/vorlen-e2e-XXXXXX)
cp "$GAME_SRC" "$WORK/vorlen"
[ -d "$(dirname "$GAME_SRC")/sounds" ] && cp -r "$(dirname "$GAME_SRC")/sounds" "$WORK/"
GAME_PID=""

OTHER_PID=""  # another program a test starts beside the game

cleanup() {
  [ -n "$OTHER_PID" ] && kill "$OTHER_PID" 2>/dev/null || true
  if [ -n "$GAME_PID" ]; then
    kill "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

start_game() {
  QT_QPA_PLATFORM=xcb VORLEN_REPORT_SHOWN=1 "$WORK/vorlen" >"$WORK/stdout.log" \
    2>"${STDERR_LOG:-$WORK/stderr.log}" &
  GAME_PID=$!
  WIN=""
  for _ in $(seq 200); do
    # This game's window only: one of a game that has just gone may linger a moment.
    WIN=$(xdotool search --pid "$GAME_PID" --name '^Vorlen$' 2>/dev/null | head -n1 || true)
    [ -n "$WIN" ] && break
    sleep 0.1
  done
  [ -n "$WIN" ] || fail "no window named Vorlen appeared"
  # Wait until the window has painted its title screen, then a moment for it to settle.
  for _ in $(seq 200); do
    grep -q '^shown' "$WORK/stdout.log" 2>/dev/null && break
    sleep 0.05
  done
  sleep 0.2
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  WIN_X=$X
  WIN_Y=$Y
}

# Presses a key on the game window, with the keyboard focus on it.
press() {
  xdotool windowfocus --sync "$WIN" 2>/dev/null || true
  xdotool key "$1"
}

# Clicks at a point of the client area given in twips.
click_twips() {
  local x=$(( $1 / 15 )) y=$(( $2 / 15 ))
  xdotool mousemove --window "$WIN" "$x" "$y" click 1
}

# Waits for the game to exit and sets EXIT_STATUS.
wait_exit() {
  EXIT_STATUS=0
  for _ in $(seq 100); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not exit"
  wait "$GAME_PID" || EXIT_STATUS=$?
  GAME_PID=""
}

# Waits up to 5 s until a command succeeds.
wait_until() {
  for _ in $(seq 50); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}
