# Helpers for the end-to-end tests: run the real game in a folder of its own on
# an X server of its own, find its window and drive it with xdotool.
#
# Usage in a test script:  source "$(dirname "$0")/lib.sh"   (the script's first
# argument is the game binary). Each script gets a private Xvfb, so scripts may
# run side by side. With E2E_WM=openbox the display runs the openbox window
# manager, so window frames, placement and activation go through a real
# window manager as on a desktop; without it the display is bare.
set -euo pipefail

GAME_SRC="$1"
E2E_WM=${E2E_WM:-}
# Bounds, in seconds, for things that happen within a moment on a quiet machine.
START_TIMEOUT=${START_TIMEOUT:-40}
WAIT_TIMEOUT=${WAIT_TIMEOUT:-10}

WORK=$(mktemp -d /tmp/vorlen-e2e-XXXXXX)
# The runs the game records go into the test's folder, not the player's.
export XDG_DATA_HOME="$WORK/data"
cp "$GAME_SRC" "$WORK/vorlen"
[ -d "$(dirname "$GAME_SRC")/sounds" ] && cp -r "$(dirname "$GAME_SRC")/sounds" "$WORK/"
GAME_PID=""
OTHER_PID="" # another program a test starts beside the game
XVFB_PID=""
WM_PID=""

# Ends a process this script started: TERM, and KILL when it is still there
# after 5 s (a game that ignores TERM must not hang the test).
stop_process() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

cleanup() {
  [ -n "$OTHER_PID" ] && kill "$OTHER_PID" 2>/dev/null || true
  stop_process "$GAME_PID"
  stop_process "$WM_PID"
  stop_process "$XVFB_PID"
  rm -rf "$WORK"
}
trap cleanup EXIT

# Stops the test with a message. A picture of the screen as it was is kept
# where E2E_SHOTS says (a folder), for a failure that is hard to reproduce.
fail() {
  echo "FAIL: $*" >&2
  # What the run came to, in the player's inputs and the game's own words.
  local run
  run=$(ls -t "$WORK"/data/vorlen/replays/*.vorlen-replay 2>/dev/null | head -n1) || true
  if [ -n "$run" ]; then
    echo "the last inputs of its recording:" >&2
    grep -Ev '^[0-9]+ (draw|check|late) ' "$run" | tail -n 8 >&2 || true
  fi
  if [ -s "${STDERR_LOG:-$WORK/stderr.log}" ]; then
    echo "the end of the game's stderr:" >&2
    game_stderr | tail -n 12 >&2
  fi
  if [ -n "${E2E_SHOTS:-}" ] && [ -n "${DISPLAY:-}" ]; then
    local shot
    shot="$E2E_SHOTS/$(basename "$0" .sh)${E2E_WM:+-$E2E_WM}-$$.png"
    mkdir -p "$E2E_SHOTS" && import -window root "$shot" 2>/dev/null && echo "screen: $shot" >&2
  fi
  exit 1
}

# Milliseconds since the epoch.
now_ms() { date +%s%3N; }

# wait_until <command> [seconds]: runs the command (through eval) until it
# succeeds, at most the given time (WAIT_TIMEOUT by default); returns 1 if it never did.
wait_until() {
  local deadline=$(($(now_ms) + ${2:-$WAIT_TIMEOUT} * 1000))
  while :; do
    eval "$1" && return 0
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# The private X server: Xvfb picks a free display number itself (-displayfd) and
# writes it once it accepts connections. -noreset keeps it up when its last
# client goes, so a game started just as another exits never finds it resetting.
start_display() {
  local number_file="$WORK/display" fd
  : >"$number_file"
  exec {fd}>"$number_file"
  Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset \
    >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec {fd}>&-
  wait_until 'grep -q "^[0-9]" "$number_file" || ! kill -0 "$XVFB_PID" 2>/dev/null' 30 ||
    fail "Xvfb did not start within 30 s: $(cat "$WORK/xvfb.log")"
  kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended at start: $(cat "$WORK/xvfb.log")"
  export DISPLAY=":$(head -n1 "$number_file")"

  case "$E2E_WM" in
    "") ;;
    openbox)
      # Its own configuration and cache folders (none): the stock settings, and
      # nothing shared with another test's openbox.
      XDG_CONFIG_HOME="$WORK/wm" XDG_CACHE_HOME="$WORK/wm" \
        openbox --sm-disable >"$WORK/wm.log" 2>&1 &
      WM_PID=$!
      # The window manager is in charge once it announces itself on the root window.
      wait_until 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
                  ! kill -0 "$WM_PID" 2>/dev/null' 30 ||
        fail "openbox did not start within 30 s: $(cat "$WORK/wm.log")"
      kill -0 "$WM_PID" 2>/dev/null || fail "openbox ended at start: $(cat "$WORK/wm.log")"
      ;;
    *) fail "unknown window manager E2E_WM=$E2E_WM" ;;
  esac
}
start_display
echo "display $DISPLAY${E2E_WM:+ with $E2E_WM}"

# The game's standard error so far, for failure messages.
game_stderr() { cat "${STDERR_LOG:-$WORK/stderr.log}" 2>/dev/null || true; }

# Sets WIN_X and WIN_Y to the screen position of the client area's top-left
# corner, and FRAME_X, FRAME_Y, FRAME_W and FRAME_H to the window's outer
# rectangle: the window-manager frame around it where there is one.
window_position() {
  local info left=0 right=0 top=0 bottom=0 extents
  info=$(xwininfo -id "$WIN") || fail "window $WIN is gone"
  WIN_X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  WIN_Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  WIN_W=$(sed -n 's/^ *Width: *//p' <<<"$info")
  WIN_H=$(sed -n 's/^ *Height: *//p' <<<"$info")
  extents=$(xprop -id "$WIN" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p')
  [ -n "$extents" ] && IFS=', ' read -r left right top bottom <<<"$extents"
  FRAME_X=$((WIN_X - left))
  FRAME_Y=$((WIN_Y - top))
  FRAME_W=$((WIN_W + left + right))
  FRAME_H=$((WIN_H + top + bottom))
}

# Starts the game and waits until its window has painted the title screen: the
# game reports "shown" on its first paint (VORLEN_REPORT_SHOWN). Fails at once,
# with the game's standard error, if the game ends before that. Sets GAME_PID,
# WIN (the game window) and its position (see window_position). Arguments are
# passed on to the game.
start_game() {
  : >"$WORK/stdout.log"
  QT_QPA_PLATFORM=xcb VORLEN_REPORT_SHOWN=1 "$WORK/vorlen" "$@" >"$WORK/stdout.log" \
    2>"${STDERR_LOG:-$WORK/stderr.log}" &
  GAME_PID=$!
  local deadline=$(($(now_ms) + START_TIMEOUT * 1000)) status
  until grep -q '^shown' "$WORK/stdout.log"; do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      status=0
      wait "$GAME_PID" || status=$?
      GAME_PID=""
      fail "the game ended with status $status before its window showed; stderr: $(game_stderr)"
    fi
    [ "$(now_ms)" -lt "$deadline" ] ||
      fail "the game did not report its window shown within $START_TIMEOUT s; stderr: $(game_stderr)"
    sleep 0.05
  done
  # This game's window only (one of a game that has just gone may linger a
  # moment), and the one mapped (Qt keeps a hidden window of the same name;
  # a recording watched says after the name where it stands).
  WIN=""
  wait_until 'WIN=$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name "^Vorlen( .*)?\$" 2>/dev/null | head -n1); [ -n "$WIN" ]' ||
    fail "the game reported its window shown, but no window named Vorlen is visible"
  # Under a window manager the new window is given the focus; wait for it, so
  # that the first input does not race the activation.
  if [ -n "$E2E_WM" ]; then
    wait_until 'active_window_is "$WIN"' ||
      fail "the window manager did not bring the new game window to the front"
  fi
  window_position
}

# The window the window manager reports as active.
active_window() {
  xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'
}
active_window_is() { [ "$(active_window)" = "$(printf '0x%x' "$1")" ]; }

# Brings a window to the front with the keyboard focus: through the window
# manager when there is one, else by setting the X input focus.
bring_to_front() {
  if [ -n "$E2E_WM" ]; then
    xdotool windowactivate --sync "$1"
  else
    xdotool windowfocus --sync "$1"
  fi
}

# Whether the game window has the X keyboard focus.
game_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$WIN" ]; }

# The game's visible pop-up window other than the game window itself (the Esc
# menu or the end prompt, which carry the game's name too), or nothing.
popup_window() {
  xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Vorlen$' 2>/dev/null |
    grep -vx "$WIN" | head -n1 || true
}

# Presses a key on the game window, with the keyboard focus put on it first.
press() {
  xdotool windowfocus --sync "$WIN" 2>/dev/null || true
  xdotool key "$1"
}

# Presses a key wherever the keyboard focus is: for the moments where a player
# relies on the game having the keys without clicking it (after a pop-up closes).
press_no_focus() {
  xdotool key "$1"
}

# Clicks at a point of the client area given in twips.
click_twips() {
  local x=$(($1 / 15)) y=$(($2 / 15))
  xdotool mousemove --window "$WIN" "$x" "$y" click 1
}

# click_until <window> <x> <y> <command> <what>: clicks at pixel (x, y) of the
# window until the command succeeds (through eval), at most 3 clicks with
# CLICK_WAIT seconds (3 by default) for each; fails naming <what> otherwise.
# For clicks that may be lost (a window that has just appeared may still be
# settling); the command must observe the click's effect, and a second click must
# do no harm where the first one's effect is merely slow.
click_until() {
  local window=$1 x=$2 y=$3 check=$4 what=$5
  for try in 1 2 3; do
    xdotool mousemove --window "$window" "$x" "$y" click 1 2>/dev/null || true
    wait_until "$check" "${CLICK_WAIT:-3}" && return 0
    echo "click $try at ($x, $y) of window $window: no effect within ${CLICK_WAIT:-3} s" >&2
  done
  fail "$what"
}

# The same on the game window, at a point given in twips.
click_twips_until() {
  click_until "$WIN" $(($1 / 15)) $(($2 / 15)) "$3" "$4"
}

# Waits for the game to exit and sets EXIT_STATUS.
wait_exit() {
  EXIT_STATUS=0
  wait_until '! kill -0 "$GAME_PID" 2>/dev/null' || fail "the game did not exit"
  wait "$GAME_PID" || EXIT_STATUS=$?
  GAME_PID=""
}

# Whether the pointer is held: a move to a corner of the screen does not get there.
pointer_held() {
  eval "$(xdotool mousemove 7 9 getmouselocation --shell)"
  [ "$X,$Y" != "7,9" ]
}

# Fingerprints of the band where the ball rests (Down, Up) and of the paddle's
# (Right, Left) in the game window.
band_of() {
  case "$1" in
    Down | Up) import -window "$WIN" -crop 740x16+0+484 -depth 8 rgb:- 2>/dev/null ;;
    Right | Left) import -window "$WIN" -crop 740x14+0+501 -depth 8 rgb:- 2>/dev/null ;;
  esac | md5sum | cut -c1-32
}

# Red pixels (the GAME START caption) in the caption's band.
red_pixels() {
  import -window "$WIN" -crop 740x60+0+300 -depth 8 txt:- 2>/dev/null | grep -c '#FF0000' || true
}

# A fingerprint of the status bar's last panel, the run clock ("时间: MM:SS",
# 4000 + 3 x 1200 twips from the left): blank on the title screen, 00:00
# through the start blink, then counting the seconds of play only.
clock_print() {
  import -window "$WIN" -crop "80x20+507+$((WIN_H - 20))" -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32
}

# clock_moves <print> <what>: waits until the run clock no longer shows
# <print>, and sets CLOCK to what it shows then; fails naming <what> otherwise.
clock_moves() {
  CLOCK=$1
  local now=""
  wait_until 'now=$(clock_print); [ "$now" != "$CLOCK" ]' 30 || fail "$2"
  CLOCK=$now
}

# wait_for_play <print> <what>: after a run was started from the title screen,
# whose run clock showed <print>, waits until the clock has shown the run's
# start (kept in RUN_START_CLOCK) and then counted a second of play. The
# start blink is then over: the run is in play, and the keys act on it. (The
# blink's caption cannot tell: it is away for half a second at a time within
# the blink, and longer when the game waits for the processor.)
wait_for_play() {
  clock_moves "$1" "$2: the new run's clock was not drawn"
  RUN_START_CLOCK=$CLOCK
  clock_moves "$CLOCK" "$2: the run clock did not count a second of play"
}

# Presses a key that changes the look of the ball or the paddle, and waits
# until the game has drawn the change: what comes later finds it handled.
# The keyboard focus is left alone (forcing it may move the pointer, and with
# it the paddle, which would pass for a change).
press_and_see() {
  local before
  before=$(band_of "$1")
  press_no_focus "$1"
  wait_until '[ "$(band_of "$1")" != "$before" ]' || fail "$2: $1 changed nothing on the field"
}

# into_play <what>: "开始游戏" on the title screen, the run clock seen counting
# (so the start blink is over), the game window in front and its paddle at
# rest: the arrow keys act now, and a change of the field is theirs.
into_play() {
  local clock
  clock=$(clock_print)
  # A click while the new window is still settling may be lost.
  for _ in 1 2 3; do
    xdotool mousemove --window "$WIN" 370 282 click 1
    wait_until pointer_held && break
  done
  pointer_held || fail "$1: the pointer is not held in play"
  wait_for_play "$clock" "$1"
  game_has_focus || bring_to_front "$WIN"
  # The paddle comes to the middle as the blink ends: wait until it stands still.
  local band=""
  wait_until '[ "$band" = "$(band_of Down)$(band_of Right)" ] || { band="$(band_of Down)$(band_of Right)"; sleep 0.3; false; }' ||
    fail "$1: the paddle does not come to rest"
}

# The settings of Config.ini in the game's folder, on one line.
config_line() { tr '\r\n' '  ' <"$WORK/Config.ini" 2>/dev/null || echo "(no Config.ini)"; }
