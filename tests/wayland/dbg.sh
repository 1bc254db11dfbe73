source "$(dirname "$0")/lib.sh"
start_sway
keyboard_on_seat
"${session[@]}" weston --backend=wayland-backend.so --use-pixman --socket=weston-0 --width=1000 --height=800 --xwayland --no-config --log="$WORK/weston.log" &
WPID=$!
wait_until '[ -S "$WORK/runtime/weston-0" ]' 30 || fail "no weston"
wait_until 'grep -q "xserver listening" "$WORK/weston.log"' 30
XD=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WORK/weston.log")
"${as_player[@]}" WAYLAND_DISPLAY=weston-0 DISPLAY=$XD WAYLAND_DEBUG=client VORLEN_REPORT_SHOWN=1 "$WORK/vorlen" >"$WORK/stdout.log" 2>"$WORK/stderr.log" &
GAME_PID=$!
wait_until 'grep -q "^shown" "$WORK/stdout.log"' 60 || fail "not shown"
pointer move 500 400
click
sleep 1
"${session[@]}" wtype -k F2
sleep 4
pointer move 640 500
pointer move 0 0
sleep 1
"${session[@]}" grim -c - > /tmp/wl-weston.png
grep -c . "$WORK/stderr.log"
grep -E "confine_pointer|lock_pointer|zwp_confined_pointer_v1@[0-9]+\.(confined|unconfined)|wl_pointer@[0-9]+\.enter" "$WORK/stderr.log" | head
grep -v "^\[" "$WORK/stderr.log" | head
kill $GAME_PID; wait $GAME_PID; echo "game status $?"
kill $WPID
