#!/usr/bin/env bash
# A recording watched on a Wayland session and taken over: the game runs on
# Wayland itself under sway and plays the archive's victory; while it is
# watched the compositor's arrow goes anywhere; → jumps into level 1's flight
# and Enter hands the run to the player: the arrow the player sees is then
# held on the band as in play, at its nearer end wherever it is sent. Closed,
# the run taken over is in the player's data folder and checks clean.
#
# Usage: replay_take_over.sh <game> <virtual_pointer>
source "$(dirname "$0")/lib.sh"

start_sway
start_backdrop
keyboard_on_seat
"${as_player[@]}" cp "$(dirname "$0")/../archive/0.1.0/victory_all_levels.vorlen-replay" \
  "$WORK/watched.vorlen-replay"

WAY=wl_
start_wl_game -- --replay "$WORK/watched.vorlen-replay"
free "while a recording plays"
for _ in 1 2 3; do wl_press Right; done
wl_press Return
wait_until '[ "$(sway_window "$GAME_PID" | jq -r .name)" = Vorlen ]' ||
  fail "Enter did not end the watching: the title is $(sway_window "$GAME_PID" | jq -r .name)"
learn_band
wl_held "in the run taken over"

kill -TERM "$GAME_PID"
wait_exit "SIGTERM"
file=$(find "$WORK/home" -name 'run-*.vorlen-replay' -print -quit)
[ -n "$file" ] || fail "no recording of the run taken over under $WORK/home"
status=0
"$WORK/vorlen" --check "$file" >"$WORK/check.log" 2>&1 || status=$?
[ "$status" = 0 ] || fail "--check of the run taken over: status $status: $(cat "$WORK/check.log")"
echo "PASS"
