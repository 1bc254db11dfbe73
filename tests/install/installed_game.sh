#!/usr/bin/env bash
# The game installed into a prefix of its own, run as a player would on the X
# display test.sh started: it plays its sounds from the data folder, and keeps
# its settings in the player's configuration folder although the program's
# folder can be written; a Config.ini beside the program is read only while
# the player has none of their own.
# Usage: installed_game.sh <cmake> <build folder> <bindir>
set -euo pipefail

CMAKE="$1" BUILD="$2" BINDIR="$3"
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no X display"; exit 77; }
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

WORK=$(mktemp -d /tmp/vorlen-installed-XXXXXX)
GAME_PID=""
cleanup() {
  if [ -n "$GAME_PID" ]; then
    kill "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$WORK/stderr.log" ] && sed 's/^/  game: /' "$WORK/stderr.log" >&2
  exit 1
}

PREFIX="$WORK/prefix"
"$CMAKE" --install "$BUILD" --prefix "$PREFIX" >/dev/null
GAME="$PREFIX/$BINDIR/vorlen"

config() {  # ball colour, paddle style
  printf '[Config]\r\nballColor=%s\r\nboardStyle=%s\r\nsoundeffect=1\r\ngamemode=0\r\n' "$1" "$2"
}

# Starts the installed game with the given environment (NAME=value ...), its
# sound going to a file through SDL's disk driver; waits for its first paint.
start_game() {
  : >"$WORK/audio.raw"
  env -u XDG_CONFIG_HOME "$@" QT_QPA_PLATFORM=xcb VORLEN_REPORT_SHOWN=1 SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$WORK/audio.raw" "$GAME" >"$WORK/stdout.log" 2>"$WORK/stderr.log" &
  GAME_PID=$!
  for _ in $(seq 300); do
    grep -q '^shown' "$WORK/stdout.log" 2>/dev/null && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the installed game ended at start"
    sleep 0.05
  done
  grep -q '^shown' "$WORK/stdout.log" || fail "the installed game showed no window"
  # The mapped window of this game (--all: of its process and so named; Qt
  # keeps a hidden window of the same name).
  WIN=""
  for _ in $(seq 100); do
    WIN=$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Vorlen$' 2>/dev/null | head -n1)
    [ -n "$WIN" ] && break
    sleep 0.05
  done
  [ -n "$WIN" ] || fail "no window of the installed game"
}

# Clicks at a point of the client area given in twips.
click_twips() {
  xdotool mousemove --window "$WIN" $(($1 / 15)) $(($2 / 15)) click 1
}

# The colour of a pixel of the client area, as #RRGGBB.
pixel() {
  import -window "$WIN" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -n1 | grep -o '#[0-9A-F]\{6\}'
}
# Whether the pixel at (x, y) is light (red above 0xC0).
light() { [ "$(printf '%d' "0x$(pixel "$1" "$2" | cut -c2-3)")" -gt 192 ] 2>/dev/null; }
# Whether the title's "退出游戏" button is drawn: its light face at both ends,
# where the field is dark in play (the ball cannot be at both).
exit_button_shown() { light 318 386 && light 422 386; }

# Back to the title screen with F4. The game takes F4 in play only, not while
# a lost ball is handed back (2 s) or a level is passed (3 s): pressed again,
# a second at a time, until the title shows (bounded), which also makes sure
# the pointer is free of the paddle's band before a button is clicked.
back_to_title() {
  for _ in $(seq 30); do
    xdotool windowfocus --sync "$WIN" 2>/dev/null || true
    xdotool key F4
    for _ in $(seq 10); do
      exit_button_shown && return 0
      sleep 0.1
    done
  done
  fail "F4 did not bring the title screen back"
}

# "退出游戏" on the title screen, once the title is drawn, then waits for the
# game to end. A click that reaches a window still busy starting on a loaded
# machine can be lost: while the game runs on with the title still drawn, the
# button is clicked again every 5 s (a click on a game that is ending is harmless).
exit_game() {
  for _ in $(seq 300); do
    exit_button_shown && break
    sleep 0.1
  done
  exit_button_shown || fail "the title's 退出游戏 button was not drawn"
  click_twips 5550 5802
  for i in $(seq 300); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    if [ $((i % 50)) = 0 ] && exit_button_shown; then click_twips 5550 5802; fi
    sleep 0.1
  done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the installed game did not exit"
  wait "$GAME_PID" || fail "the installed game ended with status $?"
  GAME_PID=""
}

# A sample other than silence has reached the sound output.
sound_heard() { [ "$(tr -d '\0' <"$WORK/audio.raw" | head -c 1 | wc -c)" = 1 ]; }

# 1. A packager's Config.ini beside the program and no file of the player's
#    own ($XDG_CONFIG_HOME unset): the game starts with the packager's settings
#    and saves them under ~/.config, leaving the packager's file alone.
HOME1="$WORK/home1"
mkdir -p "$HOME1"
config 4 7 >"$PREFIX/$BINDIR/Config.ini"
start_game HOME="$HOME1"
sleep 0.5
sound_heard && fail "sound before anything happened"
click_twips 5550 4227  # "开始游戏"
# The launch after the start blink plays sound 1; a click during the blink is
# ignored, so click until it is heard (bounded).
for _ in $(seq 20); do
  sleep 0.5
  click_twips 5550 3000
  sleep 0.3
  sound_heard && break
done
sound_heard || fail "no sound from the installed game: it did not find $PREFIX/share/vorlen/sounds"
back_to_title
exit_game
saved="$HOME1/.config/vorlen/Config.ini"
[ -f "$saved" ] || fail "no settings saved in $saved"
[ "$(cat "$saved")" = "$(config 4 7)" ] || fail "saved settings are not the packager's: $(cat -A "$saved")"
[ "$(cat "$PREFIX/$BINDIR/Config.ini")" = "$(config 4 7)" ] || fail "the file beside the program changed"

# 2. With $XDG_CONFIG_HOME set and a file of the player's own there, that file
#    is read and written, whatever lies beside the program.
XDG="$WORK/xdg"
mkdir -p "$XDG/vorlen"
config 2 9 >"$XDG/vorlen/Config.ini"
rm -f "$WORK/stderr.log"
start_game HOME="$HOME1" XDG_CONFIG_HOME="$XDG"
exit_game
[ "$(cat "$XDG/vorlen/Config.ini")" = "$(config 2 9)" ] ||
  fail "the player's own settings were not kept: $(cat -A "$XDG/vorlen/Config.ini")"
[ "$(cat "$PREFIX/$BINDIR/Config.ini")" = "$(config 4 7)" ] || fail "the file beside the program changed"

# 3. No file anywhere: the defaults, saved in $XDG_CONFIG_HOME/vorlen, and
#    nothing written beside the program although its folder can be written.
rm -f "$PREFIX/$BINDIR/Config.ini" "$XDG/vorlen/Config.ini"
rmdir "$XDG/vorlen"
start_game HOME="$HOME1" XDG_CONFIG_HOME="$XDG"
exit_game
[ -f "$XDG/vorlen/Config.ini" ] || fail "no settings saved in $XDG/vorlen"
[ ! -e "$PREFIX/$BINDIR/Config.ini" ] || fail "the installed game wrote Config.ini beside itself"
echo PASS
