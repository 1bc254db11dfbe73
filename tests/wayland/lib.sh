# The set-up of the tests of the game on a Wayland session: the sway
# compositor run headless (with Xwayland) as an unprivileged user, a pointer
# device of the test's own on it, and helpers to start the game there, find
# and click its windows and read what it shows.
#
# Usage in a test script:  source "$(dirname "$0")/lib.sh"   with the game and
# virtual_pointer as the script's first two arguments; then start_sway.
set -euo pipefail

GAME_SRC=$1
POINTER_SRC=$2
START_TIMEOUT=60
WAIT_TIMEOUT=15
SCREEN_W=1280
SCREEN_H=1024
# The output's scale (SCALE=2 in the environment: a HiDPI screen); the
# screen keeps its logical size of SCREEN_W x SCREEN_H either way.
SCALE=${SCALE:-1}
# The game window's client area in logical pixels, and where the game's
# pointer is drawn at the band's ends (columns and row of the client area:
# the arrow's first full orange pixel lies 2 right of and 3 below its tip),
# at every scale.
CLIENT_SIZE="740 600"
BAND_PLACE="12 731 553"

# Stops the test with a message, the windows sway shows and the end of its
# log; with E2E_SHOTS set (a folder), a picture of the screen is kept there.
fail() {
  echo "FAIL: $*" >&2
  if [ -n "${SWAY_SOCKET:-}" ]; then
    echo "windows: $(sway_msg -t get_tree -r 2>/dev/null | jq -c '[recurse(.nodes[]?, .floating_nodes[]?)
      | select(.pid) | {name, pid, shell, focused, rect: "\(.rect.x),\(.rect.y) \(.rect.width)x\(.rect.height)"}]')" >&2
    if [ -n "${E2E_SHOTS:-}" ]; then
      mkdir -p "$E2E_SHOTS"
      "${session[@]}" grim - >"$E2E_SHOTS/wayland-$(basename "$0" .sh)-$$.png" 2>/dev/null &&
        echo "screen: $E2E_SHOTS/wayland-$(basename "$0" .sh)-$$.png" >&2
    fi
  fi
  if [ -n "${WORK:-}" ] && [ -s "$WORK/sway.log" ]; then
    echo "sway's log:" >&2
    tail -n 20 "$WORK/sway.log" >&2
  fi
  exit 1
}

for tool in sway swaymsg Xwayland xdotool xwininfo xev grim convert jq; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh test installs it)"
done

WORK=$(mktemp -d /tmp/vorlen-wayland-XXXXXX)
SWAY_PID=""
GAME_PID=""
BACKDROP_PID=""
OTHER_PID=""
POINTER_PID=""
KEYBOARD_PID=""

# sway refuses to run as root: as root, the compositor and every program on
# it run as the user nobody, in folders of that user's own.
as_player=(env)
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || fail "setpriv is missing; cannot drop root"
  as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups env)
  chown 65534:65534 "$WORK"
  # Xwayland's socket goes into the system's X socket folder; made by the
  # compositor it would belong to nobody, and other X servers could not use it.
  [ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
fi
[ "$("${as_player[@]}" id -u)" -ne 0 ] || fail "still root after dropping privileges"
# The player's session: nothing of the caller's display, platform or session
# (test.sh names an Xvfb display and the xcb platform for the other tests).
as_player+=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u SWAYSOCK
  -u XDG_CONFIG_HOME "XDG_RUNTIME_DIR=$WORK/runtime" "HOME=$WORK/home")
"${as_player[@]}" mkdir -m 700 "$WORK/runtime" "$WORK/home"
"${as_player[@]}" cp "$GAME_SRC" "$POINTER_SRC" "$WORK/"
[ -d "$(dirname "$GAME_SRC")/sounds" ] && "${as_player[@]}" cp -r "$(dirname "$GAME_SRC")/sounds" "$WORK/"

# Ends a process this script started: TERM, and KILL when it is still there after 5 s.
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
  stop_process "$GAME_PID"
  stop_process "$POINTER_PID"
  stop_process "$KEYBOARD_PID"
  stop_process "$OTHER_PID"
  stop_process "$BACKDROP_PID"
  stop_process "$SWAY_PID"
  rm -rf "$WORK"
}
trap cleanup EXIT

now_ms() { date +%s%3N; }
# wait_until <command> [seconds]: runs the command (through eval) until it
# succeeds, at most the given time; returns 1 if it never did.
wait_until() {
  local deadline=$(($(now_ms) + ${2:-$WAIT_TIMEOUT} * 1000))
  while :; do
    eval "$1" && return 0
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# start_backdrop: another program's window (xev, through Xwayland, tiled
# under the game's floating window) covering the screen, so that a free
# pointer sent to a corner of the screen is seen exactly there; sets BACKDROP.
start_backdrop() {
  on_x xev -name vorlen-backdrop >/dev/null 2>&1 &
  BACKDROP_PID=$!
  BACKDROP=""
  wait_until 'BACKDROP=$(on_x xdotool search --onlyvisible --name "^vorlen-backdrop$" 2>/dev/null | head -n1); [ -n "$BACKDROP" ]' 60 ||
    fail "the backdrop window did not show"
}

# start_sway: the compositor, with a configuration of the test's own: one
# screen, Xwayland started the first time an X program connects (sway's
# default), and a seat section: sway 1.7 lets programs hold the pointer only
# on a seat that its configuration names. The keyboard focus stays where it
# is put (the pointer crossing a backdrop must not take it from the game), and
# tiled windows (a backdrop) have no title bar. The names of the Wayland and X
# displays are written down once they are known. Then the pointer device, fed
# one command a line (see virtual_pointer.c). Called again after the
# compositor has gone, a new one comes up in its place, with a new device.
start_sway() {
  rm -f "$WORK/runtime/names"
  cat >"$WORK/sway.conf" <<EOF
output HEADLESS-1 resolution $((SCREEN_W * SCALE))x$((SCREEN_H * SCALE)) position 0 0 scale $SCALE
xwayland enable
seat seat0 pointer_constraint enable
focus_follows_mouse no
default_border none
exec echo "\$WAYLAND_DISPLAY \$DISPLAY" >$WORK/runtime/names.tmp && mv $WORK/runtime/names.tmp $WORK/runtime/names
EOF
  chmod 644 "$WORK/sway.conf"
  "${as_player[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$WORK/sway.conf" >"$WORK/sway.log" 2>&1 &
  SWAY_PID=$!
  wait_until '[ -s "$WORK/runtime/names" ] || ! kill -0 "$SWAY_PID" 2>/dev/null' 60 ||
    fail "sway did not start within 60 s"
  kill -0 "$SWAY_PID" 2>/dev/null || fail "sway ended at start"
  read -r WAYLAND_NAME X_DISPLAY <"$WORK/runtime/names" || true
  SWAY_SOCKET=$(ls "$WORK"/runtime/sway-ipc.*."$SWAY_PID".sock | head -n1)
  [ -n "$X_DISPLAY" ] && [ -n "$WAYLAND_NAME" ] || fail "sway names no X display or no Wayland display"
  echo "sway: Wayland display $WAYLAND_NAME, Xwayland display $X_DISPLAY"

  session=("${as_player[@]}" "WAYLAND_DISPLAY=$WAYLAND_NAME" "SWAYSOCK=$SWAY_SOCKET")

  # The device of a compositor gone has gone with it.
  if [ -n "$POINTER_PID" ]; then
    exec {to_pointer}>&- {from_pointer}<&-
    stop_process "$POINTER_PID"
  fi
  coproc POINTER { exec "${session[@]}" "$WORK/virtual_pointer" "$SCREEN_W" "$SCREEN_H"; }
  POINTER_PID=$POINTER_PID
  exec {to_pointer}>&"${POINTER[1]}" {from_pointer}<&"${POINTER[0]}"
  IFS= read -r -t 30 answer <&"$from_pointer" || answer=""
  [ "$answer" = ready ] || fail "the virtual pointer did not start: '$answer'"
}

on_x() { "${session[@]}" "DISPLAY=$X_DISPLAY" "$@"; }
sway_msg() { "${session[@]}" swaymsg "$@"; }
# The node of sway's tree that shows a window of the given process.
sway_window() {
  sway_msg -t get_tree -r | jq -c --argjson pid "$1" \
    '[recurse(.nodes[]?, .floating_nodes[]?) | select(.pid == $pid and .visible)][0] // empty'
}
pointer() {
  echo "$*" >&"$to_pointer"
  IFS= read -r -t 30 answer <&"$from_pointer" || answer=""
  [ "$answer" = ok ] || fail "the virtual pointer did not take '$*': '$answer'"
}

# Where Xwayland has the pointer: sets X, Y and WINDOW (the top-level window under it).
read_pointer() {
  local SCREEN
  eval "$(on_x xdotool getmouselocation --shell)"
}
# What the compositor shows in the 40 x 40 pixels of the screen from (x, y),
# its pointer included (drawn into the screen by sway's headless output).
screen_area() { "${session[@]}" grim -c -s 1 -g "$1,$2 40x40" - || fail "grim could not take the screen"; }
# Whether the game's pointer (an orange arrow) is drawn in that area.
game_pointer_in() {
  [ "$(screen_area "$1" "$2" | convert png:- -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 && $3 >= 200 && $4 >= 80 && $4 <= 230 && $5 <= 120 { n++ } END { print n + 0 }')" -gt 10 ]
}
# send_and_see <x> <y> <check>: sends the pointer to (x, y) from the middle
# of the screen (over the game window), until Xwayland sees it where the check
# (through eval) says: the pointer may be let go or held a moment after what
# the test did. Coming from elsewhere each time matters: a move to where the
# pointer already is, or against the edge it is held at, moves nothing, and
# Xwayland's pointer may have been moved by the game (it puts the pointer in
# the middle of the band as a ball comes back) without the compositor's.
send_and_see() {
  wait_until "pointer move $((SCREEN_W / 2)) $((SCREEN_H / 2)); pointer move $1 $2; read_pointer; $3"
}
# free <what>: a pointer sent to a corner of the screen gets there (over the backdrop).
free() {
  local x y
  for corner in "5 5" "1200 1000"; do
    read -r x y <<<"$corner"
    send_and_see "$x" "$y" '[ "$X $Y" = "$x $y" ]' ||
      fail "$1: the pointer sent to ($x, $y) is at ($X, $Y) over window $WINDOW"
  done
  # The player sees it there too: the screen's corner changes as it comes.
  screen_area 0 0 >"$WORK/corner.png"
  send_and_see 5 5 '[ "$X $Y" = "5 5" ]' && screen_area 0 0 >"$WORK/pointer.png" &&
    [ "$(compare -metric AE "$WORK/corner.png" "$WORK/pointer.png" null: 2>&1)" != 0 ] ||
    fail "$1: the compositor does not draw its pointer at the screen's top-left corner"
}
# held <what>: a pointer sent to either corner of the screen stays in the band
# at its nearer end, and so does one moved far to the left and up.
held() {
  send_and_see 0 0 '[ "$X $Y" = "$BAND_LEFT $BAND_ROW" ]' ||
    fail "$1: the pointer sent to the top-left corner is at ($X, $Y), not at the band's left end ($BAND_LEFT, $BAND_ROW)"
  send_and_see $((SCREEN_W - 2)) $((SCREEN_H - 2)) '[ "$X $Y" = "$BAND_RIGHT $BAND_ROW" ]' ||
    fail "$1: the pointer sent to the bottom-right corner is at ($X, $Y), not at the band's right end ($BAND_RIGHT, $BAND_ROW)"
  wait_until 'pointer move $((SCREEN_W / 2)) $((SCREEN_H / 2)); pointer by -3000 -500; read_pointer;
              [ "$X $Y" = "$BAND_LEFT $BAND_ROW" ]' ||
    fail "$1: the pointer moved far to the left and up is at ($X, $Y), not at ($BAND_LEFT, $BAND_ROW)"
}

# start_game [<environment>...] [-- <argument>...]: starts the game as a
# player would on this session and waits until its window has painted the
# title screen; sets GAME_PID, and WIN and its client area's place WIN_X,
# WIN_Y where it is an X window.
start_game() {
  local env=() args=()
  while [ $# -gt 0 ]; do
    [ "$1" = -- ] && shift && args=("$@") && break
    env+=("$1")
    shift
  done
  : >"$WORK/stdout.log"
  "${session[@]}" "${env[@]}" VORLEN_REPORT_SHOWN=1 "$WORK/vorlen" "${args[@]}" \
    >"$WORK/stdout.log" 2>"$WORK/stderr.log" &
  GAME_PID=$!
  wait_until 'grep -q "^shown" "$WORK/stdout.log" || ! kill -0 "$GAME_PID" 2>/dev/null' "$START_TIMEOUT" ||
    fail "the game did not show its window within $START_TIMEOUT s; stderr: $(cat "$WORK/stderr.log")"
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended at start; stderr: $(cat "$WORK/stderr.log")"
  wait_until '[ -n "$(sway_window "$GAME_PID")" ]' || fail "sway shows no window of the game"
  SHELL_KIND=$(sway_window "$GAME_PID" | jq -r .shell)
}
start_x_game() {
  start_game "DISPLAY=$X_DISPLAY" QT_QPA_PLATFORM=xcb "$@"
  [ "$SHELL_KIND" = xwayland ] || fail "with DISPLAY set the game did not run through Xwayland ($SHELL_KIND)"
  WIN=""
  wait_until 'WIN=$(on_x xdotool search --all --onlyvisible --pid "$GAME_PID" --name "^Vorlen( .*)?$" 2>/dev/null | head -n1); [ -n "$WIN" ]' ||
    fail "no window named Vorlen on Xwayland"
  wait_until '[ "$(on_x xdotool getwindowfocus 2>/dev/null)" = "$WIN" ]' ||
    fail "the new game window did not get the keyboard focus"
  local info
  info=$(on_x xwininfo -id "$WIN")
  WIN_X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  WIN_Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
}
# wait_exit <what> [<status>]: waits for the game to exit and checks that it
# exited with that status (0, a normal exit, by default).
wait_exit() {
  wait_until '! kill -0 "$GAME_PID" 2>/dev/null' || fail "$1: the game did not exit"
  local status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=""
  [ "$status" = "${2:-0}" ] || fail "$1: the game ended with status $status; stderr: $(cat "$WORK/stderr.log")"
}

# A click of the left button, as a mouse makes it: the press and the release
# reach the compositor apart.
click() {
  pointer press
  sleep 0.05
  pointer release
}
# click_in <window> <x> <y>: clicks at a point of an X window's client area
# (in pixels), through the compositor. The pointer comes from a few pixels
# away, as a hand brings it, and is seen there by Xwayland before the press
# (to a pixel: sway may place a window half a pixel off the X one).
click_in() {
  local info x y
  info=$(on_x xwininfo -id "$1") || fail "window $1 is gone"
  x=$(($(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info") + $2))
  y=$(($(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info") + $3))
  pointer move $((x - 3)) $((y - 3))
  pointer move $x $y
  wait_until 'read_pointer; [ $((X - x)) -ge -1 ] && [ $((X - x)) -le 1 ] && [ $((Y - y)) -ge -1 ] && [ $((Y - y)) -le 1 ]' ||
    fail "the pointer sent to ($x, $y) is at ($X, $Y)"
  click
}
# Clicks at a point of the game's client area.
click_at() {
  if [ -n "$WIN" ]; then
    click_in "$WIN" "$1" "$2"
  else # a Wayland window: no X to read the pointer from
    pointer move $((WIN_X + $1 - 3)) $((WIN_Y + $2 - 3))
    pointer move $((WIN_X + $1)) $((WIN_Y + $2))
    click
  fi
}
# The game's pop-up windows (Esc menu, settings dialog, About box) now showing.
popups() {
  on_x xdotool search --all --onlyvisible --pid "$GAME_PID" --name '.' 2>/dev/null | grep -vx "$WIN" || true
}
popup_count() { popups | wc -l; }
# Counts the pixels of a rectangle of the game window other than the field's ground.
non_ground_pixels() {
  on_x import -window "$WIN" -crop "$1x$2+$3+$4" -depth 8 -format %c histogram:info:- 2>/dev/null |
    awk '$0 !~ /#323232/ { n += $1 } END { print n + 0 }'
}
# Whether the ball rides on the paddle (it fills part of the rows just above it).
ball_on_paddle() { [ "$(non_ground_pixels 740 17 0 483)" -gt 20 ]; }
# The colour of a pixel of the game's client area, and whether the paddle
# (rows 500..514) covers column x.
pixel() {
  on_x import -window "$WIN" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-F]\{6\}'
}
paddle_at() { [ "$(pixel "$1" 507)" != "#323232" ]; }
# Whether bricks are on the field (row 1, column 1).
bricks_shown() { [ "$(non_ground_pixels 20 10 30 55)" -gt 100 ]; }
# Whether GAME PAUSE (pure red) shows across the field's middle.
pause_shown() {
  [ "$(on_x import -window "$WIN" -crop 740x60+0+300 -depth 8 txt:- 2>/dev/null | grep -c '#FF0000')" -gt 50 ]
}
# A fingerprint of the client area: the field, and the status bar with its run clock.
field_print() { on_x import -window "$WIN" -depth 8 rgb:- 2>/dev/null | md5sum | cut -c1-32; }

# Title buttons, their centres in the client area: 开始游戏 and 关于游戏.
START=(370 282)
ABOUT=(370 352)

# --- The game on Wayland itself ---------------------------------------------
# Its windows are read from sway's tree, what it shows and where the
# compositor draws the pointer from the screen (grim -c draws the pointer;
# -s 1 reads the screen in logical pixels at any scale). Keys are pressed
# through a virtual keyboard of the compositor's (wtype).

# A keyboard on the seat from the start (wtype, waiting an hour before it
# presses nothing), so that the game takes its keyboard as it starts: with
# none, the seat would gain its first keyboard with the first key pressed,
# and that key would race the game taking the keyboard.
keyboard_on_seat() {
  "${session[@]}" wtype -s 3600000 &
  KEYBOARD_PID=$!
}
key() { "${session[@]}" wtype -k "$1"; }

# start_wl_game [<environment>...]: starts the game as a Wayland desktop
# does (both WAYLAND_DISPLAY and DISPLAY set) and checks that it runs on
# Wayland itself; sets WIN_CON (its node in sway's tree) and WIN_X, WIN_Y
# (its client area's place on the screen).
start_wl_game() {
  WIN=""
  start_game "DISPLAY=$X_DISPLAY" "$@"
  [ "$SHELL_KIND" = xdg_shell ] ||
    fail "on a Wayland session the game did not run on Wayland itself ($SHELL_KIND)"
  WIN_CON=$(sway_window "$GAME_PID" | jq -r .id)
  wait_until '[ "$(sway_msg -t get_tree -r | jq -r "[recurse(.nodes[]?, .floating_nodes[]?) | select(.focused)][0].id")" = "$WIN_CON" ]' ||
    fail "the new game window did not get the keyboard focus"
  read -r WIN_X WIN_Y WIN_W WIN_H <<<"$(sway_window "$GAME_PID" |
    jq -r '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"')"
}
# The game's other windows on Wayland (its pop-ups), one a line: "id x y"
# with the place of its client area.
wl_popups() {
  sway_msg -t get_tree -r | jq -r --argjson pid "$GAME_PID" --argjson id "$WIN_CON" \
    '[recurse(.nodes[]?, .floating_nodes[]?) | select(.pid == $pid and .visible and .id != $id)]
     | .[] | "\(.id) \(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y)"'
}
wl_popup_count() { wl_popups | wc -l; }
# The place of a window's client area (by its node id) and its size: "x y w h".
wl_node_place() {
  sway_msg -t get_tree -r | jq -r --argjson id "$1" \
    '[recurse(.nodes[]?, .floating_nodes[]?) | select(.id == $id)][0] // empty
     | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"'
}
# wl_click_in <popup line> <x> <y>: clicks at a point of a pop-up's client
# area, once it stands still: sway places a new window, and Qt may size it,
# a moment after it first shows.
wl_click_in() {
  local id x0 y0 before="" now=""
  read -r id _ <<<"$1"
  wait_until 'before=$now; now=$(wl_node_place "$id"); [ -n "$now" ] && [ "$now" = "$before" ]' ||
    fail "pop-up $id did not stand still: ${now:-gone}"
  read -r x0 y0 _ <<<"$now"
  pointer move $((x0 + $2 - 3)) $((y0 + $3 - 3))
  pointer move $((x0 + $2)) $((y0 + $3))
  click
}
# What the compositor shows of the game's client area: wl_crop <w> <h> <x> <y>.
wl_crop() { "${session[@]}" grim -s 1 -g "$((WIN_X + $3)),$((WIN_Y + $4)) $1x$2" - 2>/dev/null; }
wl_pixel() { wl_crop 1 1 "$1" "$2" | convert png:- -depth 8 txt:- | tail -n1 | grep -o '#[0-9A-F]\{6\}'; }
# (Pixels within a few levels of the ground count as ground: the screen read
# at scale 1 from scale 2 blends the ground's picture a little.)
wl_non_ground_pixels() {
  wl_crop "$@" | convert png:- -fuzz 4% -fill '#323232' -opaque '#323232' -depth 8 -format %c histogram:info:- 2>/dev/null |
    awk '$0 !~ /#323232/ { n += $1 } END { print n + 0 }'
}
wl_bricks_shown() { [ "$(wl_non_ground_pixels 20 10 30 55)" -gt 100 ]; }
wl_pause_shown() { [ "$(wl_crop 740 60 0 300 | convert png:- -depth 8 txt:- | grep -c '#FF0000')" -gt 50 ]; }
wl_field_print() { wl_crop "$WIN_W" "$WIN_H" 0 0 | md5sum | cut -c1-32; }
wl_paddle_at() { [ "$(wl_pixel "$1" 507)" != "#323232" ]; }
wl_ball_on_paddle() { [ "$(wl_non_ground_pixels "$WIN_W" 17 0 483)" -gt 20 ]; }

# arrow_tip <x> <y> <w> <h>: where in that area of the screen the compositor
# draws the game's pointer (an orange arrow): its topmost orange pixel, the
# leftmost of them, as "x y" on the screen; nothing when it is not there.
arrow_tip() {
  "${session[@]}" grim -c -s 1 -g "$1,$2 $3x$4" - 2>/dev/null | convert png:- -depth 8 txt:- |
    awk -F'[(),:]' -v ox="$1" -v oy="$2" '
      NR > 1 && $4 >= 200 && $5 >= 80 && $5 <= 230 && $6 <= 120 {
        n++
        if (!found || $2 < y || ($2 == y && $1 < x)) { x = $1; y = $2; found = 1 }
      }
      END { if (n > 10) print ox + x, oy + y }'
}
# tip_at <x> <y>: the arrow is drawn within 2 pixels of (x, y) (the band's
# row and the strip below it are searched; the paddle lies above); sets TIP.
tip_at() {
  TIP=$(arrow_tip $((WIN_X - 30)) $((BAND_ROW - 1)) $((WIN_W + 60)) 30)
  [ -n "$TIP" ] || return 1
  local tx ty
  read -r tx ty <<<"$TIP"
  [ $((tx - $1)) -ge -2 ] && [ $((tx - $1)) -le 2 ] && [ $((ty - $2)) -ge -2 ] && [ $((ty - $2)) -le 2 ]
}
# Where the pointer is sent to hold it at the band's ends: the corners of the
# screen (weston.sh, whose compositor is a window, takes those of that
# window) from its middle, and whether a long relative move stays with the
# compositor holding the pointer.
FAR_LEFT=0 FAR_TOP=0 FAR_RIGHT=$((SCREEN_W - 1)) FAR_BOTTOM=$((SCREEN_H - 1))
MIDDLE_X=$((SCREEN_W / 2)) MIDDLE_Y=$((SCREEN_H / 2))
RELATIVE_MOVES=1
# wl_held <what>: a pointer sent to each corner of the screen is drawn at the
# band's nearer end, and so is one moved far to the left and up.
wl_held() {
  local corner x y want
  for corner in "$FAR_LEFT $FAR_TOP $BAND_LEFT" "$FAR_RIGHT $FAR_BOTTOM $BAND_RIGHT" \
    "$FAR_RIGHT $FAR_TOP $BAND_RIGHT" "$FAR_LEFT $FAR_BOTTOM $BAND_LEFT"; do
    read -r x y want <<<"$corner"
    TIP=""
    wait_until "pointer move $MIDDLE_X $MIDDLE_Y; pointer move $x $y; tip_at $want $BAND_ROW" ||
      fail "$1: the pointer sent to ($x, $y) is drawn at (${TIP:-nowhere near the band}), not at the band's end ($want, $BAND_ROW)"
  done
  [ "$RELATIVE_MOVES" = 1 ] || return 0
  wait_until "pointer move $MIDDLE_X $MIDDLE_Y; pointer by -3000 -500; tip_at $BAND_LEFT $BAND_ROW" ||
    fail "$1: the pointer moved far to the left and up is drawn at (${TIP:-nowhere near the band}), not at ($BAND_LEFT, $BAND_ROW)"
}
# learn_band: after a run's start, where the band lies: its left end from a
# move to the top-left corner, its right end from one to the bottom-right;
# sets BAND_LEFT, BAND_RIGHT and BAND_ROW. The band lies below the paddle
# (rows 500..514 of the client area), above the status bar. A read of the
# screen taken just after a move may still show the pointer where it was
# before (a nested compositor such as weston draws the move into its next
# frame, and sway shows that frame in its own next one): an end counts once
# the arrow is drawn in the quarter of the client area on its side, where the
# pointer sent to the band's middle or to its other end never is.
learn_band() {
  local tx ty
  TIP=""
  wait_until 'pointer move $MIDDLE_X $MIDDLE_Y; pointer move $FAR_LEFT $FAR_TOP;
              TIP=$(arrow_tip $((WIN_X - 30)) $((WIN_Y + 515)) $((WIN_W + 60)) 70); [ -n "$TIP" ] &&
              read -r tx ty <<<"$TIP" && [ "$tx" -lt $((WIN_X + WIN_W / 4)) ]' ||
    fail "after 开始游戏 the pointer sent to the top-left corner is drawn at (${TIP:-nowhere below the paddle}), not in the left quarter of the window"
  BAND_LEFT=$tx BAND_ROW=$ty
  wait_until 'pointer move $MIDDLE_X $MIDDLE_Y; pointer move $FAR_RIGHT $FAR_BOTTOM;
              TIP=$(arrow_tip $((WIN_X - 30)) $((BAND_ROW - 1)) $((WIN_W + 60)) 30); [ -n "$TIP" ] &&
              read -r tx ty <<<"$TIP" && [ "$tx" -gt $((WIN_X + WIN_W * 3 / 4)) ]' ||
    fail "the pointer sent to the bottom-right corner is drawn at (${TIP:-nowhere near the band row $BAND_ROW}), not in the right quarter of the window"
  BAND_RIGHT=$tx
  [ "$ty" -ge $((BAND_ROW - 2)) ] && [ "$ty" -le $((BAND_ROW + 2)) ] ||
    fail "the band's right end ($tx, $ty) is off its row $BAND_ROW"
  echo "band: columns $((BAND_LEFT - WIN_X))..$((BAND_RIGHT - WIN_X)) of row $((BAND_ROW - WIN_Y)) of the client area"
}

# thin_dark_share: of the runs of dark pixels along the rows of the status
# bar's text, as the screen has them in its device pixels, the per cent that
# are one pixel wide. A picture drawn at scale 1 and enlarged by the
# compositor has none; drawn at the screen's own scale, thin strokes are one
# device pixel wide.
thin_dark_share() {
  "${session[@]}" grim -g "$WIN_X,$((WIN_Y + WIN_H - 20)) ${WIN_W}x18" - 2>/dev/null |
    convert png:- -colorspace gray -depth 8 txt:- |
    awk -F'[(),:]' 'NR > 1 {
        x = $1; y = $2; dark = ($4 + 0 < 100)
        if (y != row) { if (run > 0) { runs++; thin += (run == 1) } run = 0; row = y }
        if (dark) { run++ } else if (run > 0) { runs++; thin += (run == 1); run = 0 }
      }
      END { if (run > 0) { runs++; thin += (run == 1) } printf "%d %d\n", runs ? 100 * thin / runs : 0, runs }'
}

# --- The walk through the pop-ups, on either way the game runs ---------------
# xwayland.sh (the game through Xwayland) and session.sh (on Wayland itself)
# walk the same pop-ups. WAY names the readers the walk uses: "" for the X
# ones (popups, click_in, held, bricks_shown), wl_ for the Wayland ones
# (wl_popups, wl_click_in, wl_held, wl_bricks_shown).
WAY=""
# press <key>: a key pressed into the game.
press() { on_x xdotool key "$1"; }
wl_press() { key "$1"; }
# popups_but <popup>: the game's pop-ups but that one.
popups_but() { popups | grep -vx "$1" || true; }
wl_popups_but() { wl_popups | awk -v id="${1%% *}" '$1 != id'; }
# focus_game: the game's window is given the focus back.
focus_game() { sway_msg '[title="^Vorlen$"] focus' >/dev/null; }
wl_focus_game() { sway_msg "[con_id=$WIN_CON] focus" >/dev/null; }

# walk_about_box: the About box over the title screen, the pointer free
# under it; closed with its 关闭.
walk_about_box() {
  click_at "${ABOUT[@]}"
  ABOUT_BOX=""
  wait_until 'ABOUT_BOX=$(${WAY}popups | head -n1); [ -n "$ABOUT_BOX" ]' || fail "the About box did not open"
  free "under the About box"
  "${WAY}click_in" "$ABOUT_BOX" 189 144
  wait_until '[ "$(${WAY}popup_count)" -eq 0 ]' || fail "the About box did not close on 关闭"
}
# Clicks the Esc menu's button whose top-left corner in the menu is given in twips.
menu_button() { "${WAY}click_in" "$MENU" $((($1 + 952) / 15)) $((($2 + 270) / 15)); }
# walk_esc_menu: in play, the Esc menu: free under it, and under the settings
# dialog opened from it; 取消 there, 取消 on the menu, and the pointer is
# held again.
walk_esc_menu() {
  "${WAY}press" Escape
  MENU=""
  wait_until 'MENU=$(${WAY}popups | head -n1); [ -n "$MENU" ]' || fail "the Esc menu did not open"
  free "under the Esc menu"
  menu_button 315 1470 # 设置
  SETTINGS=""
  wait_until 'SETTINGS=$(${WAY}popups_but "$MENU" | head -n1); [ -n "$SETTINGS" ]' ||
    fail "the settings dialog did not open over the Esc menu"
  free "under the settings dialog over the Esc menu"
  "${WAY}click_in" "$SETTINGS" 211 235 # 取消
  wait_until '[ "$(${WAY}popup_count)" -eq 1 ]' || fail "the settings dialog did not close on 取消"
  free "under the Esc menu after the settings dialog"
  menu_button 315 2100 # 取消
  wait_until '[ "$(${WAY}popup_count)" -eq 0 ]' || fail "the Esc menu did not close on 取消"
  "${WAY}held" "after the Esc menu's 取消"
  # The keyboard handed back from the menu is no look away.
  ! "${WAY}pause_shown" || fail "the run paused as the Esc menu closed on 取消"
}
# walk_other_window: in play, another program's window comes up and takes
# the focus: free, and the run waits (GAME PAUSE, the field and the run clock
# standing still); the game has the focus back: held again, still paused
# until F3; and held again with the other program gone.
walk_other_window() {
  local away_at
  on_x xev -name vorlen-other >/dev/null 2>&1 &
  OTHER_PID=$!
  wait_until '[ "$(sway_msg -t get_tree -r | jq -r "[recurse(.nodes[]?, .floating_nodes[]?) | select(.focused)][0].name")" = vorlen-other ]' ||
    fail "the other program's window did not take the focus"
  free "with another window in front"
  wait_until "${WAY}pause_shown" || fail "the run did not pause with another window in front"
  away_at=$("${WAY}field_print")
  sleep 1.2 # the run clock would have shown another second by now
  [ "$("${WAY}field_print")" = "$away_at" ] ||
    fail "the field or the run clock moved with another window in front"
  "${WAY}focus_game"
  "${WAY}held" "with the game in front again"
  "${WAY}pause_shown" || fail "the pause ended by itself when the game came back"
  "${WAY}press" F3
  wait_until "! ${WAY}pause_shown" || fail "F3 did not end the pause after the game came back"
  stop_process "$OTHER_PID"
  OTHER_PID=""
  "${WAY}held" "with the other program gone"
}
# walk_f4: F4 in play goes back to the title screen, free.
walk_f4() {
  "${WAY}press" F4
  wait_until '! ${WAY}bricks_shown' || fail "bricks still on the field after F4"
  free "after F4"
}
# walk_prompt_continue: the end-of-run prompt ($PROMPT) up: free under it,
# and its 继续 starts a new run, held.
walk_prompt_continue() {
  free "under the end-of-run prompt"
  "${WAY}click_in" "$PROMPT" 63 39 # 继续
  wait_until '[ "$(${WAY}popup_count)" -eq 0 ]' || fail "the end-of-run prompt did not close on 继续"
  wait_until "${WAY}bricks_shown" || fail "no bricks after 继续"
  "${WAY}held" "in the run started from the end-of-run prompt"
}
# ball_back: what a script checks each time a ball is handed back (nothing by default).
ball_back() { :; }
# lose_the_run: each ball is launched from the band's left end and the
# paddle waits at its right end, until the six are gone and the end-of-run
# prompt comes up (set in PROMPT).
lose_the_run() {
  local deadline=$(($(now_ms) + 400000))
  PROMPT=""
  while :; do
    PROMPT=$(${WAY}popups | head -n1)
    [ -z "$PROMPT" ] || return 0
    [ "$(now_ms)" -lt "$deadline" ] || fail "the run did not end within 400 s with the paddle out of the way"
    if "${WAY}ball_on_paddle"; then
      ball_back
      pointer move 1 1
      pointer move 0 0
      click
      pointer move $((SCREEN_W - 2)) $((SCREEN_H - 2))
      pointer move $((SCREEN_W - 1)) $((SCREEN_H - 1))
    fi
    sleep 0.2
  done
}

# weston as a window of sway, on a Wayland socket of its own (weston-1) and
# without an X server of its own: one would race the other tests' X servers
# for a display number. Sets MID_X and MID_Y, its window's middle on sway's
# screen, and REACH_X and REACH_Y, how far one may go from it and still be on
# weston's own screen.
start_weston() {
  command -v weston >/dev/null || fail "weston is missing (scripts/deps.sh test installs it)"
  "${session[@]}" weston --backend=wayland-backend.so --use-pixman --socket=weston-1 \
    --width=1000 --height=800 --no-config --log="$WORK/weston.log" &
  OTHER_PID=$!
  wait_until '[ -S "$WORK/runtime/weston-1" ] && [ -n "$(sway_window "$OTHER_PID")" ]' 60 ||
    fail "weston did not start: $(tail -n 5 "$WORK/weston.log")"
  read -r MID_X MID_Y <<<"$(sway_window "$OTHER_PID" |
    jq -r '"\(.rect.x + .window_rect.x + (.window_rect.width / 2 | floor)) \(.rect.y + .window_rect.y + (.window_rect.height / 2 | floor))"')"
  REACH_X=440
  REACH_Y=340
}

# The game started on weston as its player, on Wayland itself, its requests to
# the compositor logged on its standard error (WAYLAND_DEBUG). The game's
# DISPLAY is sway's Xwayland, which it does not use once it has chosen Wayland.
start_game_on_weston() {
  "${as_player[@]}" WAYLAND_DISPLAY=weston-1 "DISPLAY=$X_DISPLAY" WAYLAND_DEBUG=client VORLEN_REPORT_SHOWN=1 \
    "$WORK/vorlen" >"$WORK/stdout.log" 2>"$WORK/stderr.log" &
  GAME_PID=$!
  wait_until 'grep -q "^shown" "$WORK/stdout.log" || ! kill -0 "$GAME_PID" 2>/dev/null' "$START_TIMEOUT" ||
    fail "the game did not show its window on weston"
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended at start on weston: $(grep -v '^\[' "$WORK/stderr.log")"
}

# Weston places the window where it likes: its client area is found on the
# screen as the title screen's ground (#323232) within weston's screen. It is
# narrower and lower than on sway by the frame Qt draws (3 pixels at the
# sides and the bottom, a title bar of 30): the game's window is 740 x 600
# pixels with its frame, as on an X desktop. Weston zooms a new window in: the
# ground is measured once it has its full width. Sets WIN_X and WIN_Y (on
# sway's screen), WIN_W and WIN_H.
find_game_on_weston() {
  local left=$((MID_X - REACH_X)) top=$((MID_Y - REACH_Y))
  weston_ground() {
    read -r WIN_W WIN_H WIN_X WIN_Y <<<"$("${session[@]}" grim -g "$1,$2 $((2 * REACH_X))x$((2 * REACH_Y))" - |
      convert png:- -fill black +opaque '#323232' -fill white -opaque '#323232' -trim -format '%w %h %X %Y' info:)"
    [ "$WIN_W" = $((${CLIENT_SIZE% *} - 6)) ]
  }
  wait_until 'weston_ground "$left" "$top"' ||
    fail "the game's ground on weston is ${WIN_W:-no} pixels wide, not that of a window ${CLIENT_SIZE% *} wide in Qt's frame"
  WIN_X=$((left + WIN_X)) WIN_Y=$((top + WIN_Y))
}
