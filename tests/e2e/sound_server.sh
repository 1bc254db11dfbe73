# A PulseAudio server of the test's own, for the sound tests: sourced after
# lib.sh. It plays into a null sink named "vorlen" (44100 Hz mono, the game's
# own format, so what the game plays reaches the sink's monitor sample for
# sample) and listens on a socket in the test's folder only; the runtime and
# home folders it and its clients use are the test's own too. Nothing of the
# machine's sound set-up is loaded (-n: no default script).
PULSE_DIR="$WORK/pulse"
mkdir -p "$PULSE_DIR/run/pulse" "$PULSE_DIR/home"
chmod 700 "$PULSE_DIR/run" "$PULSE_DIR/run/pulse"
export XDG_RUNTIME_DIR="$PULSE_DIR/run" PULSE_RUNTIME_PATH="$PULSE_DIR/run/pulse"
export PULSE_SERVER="unix:$PULSE_DIR/native"
# Clients never start a server of their own when this one is down.
printf 'autospawn = no\n' >"$PULSE_DIR/client.conf"
export PULSE_CLIENTCONFIG="$PULSE_DIR/client.conf" PULSE_COOKIE="$PULSE_DIR/cookie"
cat >"$PULSE_DIR/server.pa" <<PA
load-module module-null-sink sink_name=vorlen rate=44100 channels=1
load-module module-native-protocol-unix auth-anonymous=1 socket=$PULSE_DIR/native
set-default-sink vorlen
PA
SERVER_PID=""
RECORDER_PID=""

stop_sound_side() {
  stop_process "$RECORDER_PID"
  stop_process "$SERVER_PID"
}
# lib.sh's cleanup, then the server's.
trap 'stop_sound_side; cleanup' EXIT

# Starts the server and waits until it answers.
start_sound_server() {
  # As root PulseAudio warns that it is meant to run as a user; it runs all
  # the same. No D-Bus: the server runs on its own, as for the test alone.
  HOME="$PULSE_DIR/home" env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
    pulseaudio --daemonize=no --exit-idle-time=-1 -n -F "$PULSE_DIR/server.pa" \
    --use-pid-file=no --log-target=stderr >>"$PULSE_DIR/server.log" 2>&1 &
  SERVER_PID=$!
  wait_until 'pactl info >/dev/null 2>&1 || ! kill -0 "$SERVER_PID" 2>/dev/null' 30 ||
    fail "the sound server did not answer within 30 s: $(cat "$PULSE_DIR/server.log")"
  kill -0 "$SERVER_PID" 2>/dev/null || fail "the sound server ended at start: $(cat "$PULSE_DIR/server.log")"
}

# Kills the server outright, as a crash would.
kill_sound_server() {
  kill -KILL "$SERVER_PID"
  wait "$SERVER_PID" 2>/dev/null || true
  SERVER_PID=""
}

# record_sink <file>: records the null sink's monitor into <file> (see
# record_sink.py), once the first samples have come.
record_sink() {
  RECORDING="$1"
  RECORDER_LOG="$1.log"
  : >"$RECORDER_LOG"
  python3 "$(dirname "${BASH_SOURCE[0]}")/record_sink.py" vorlen.monitor "$1" >"$RECORDER_LOG" 2>&1 &
  RECORDER_PID=$!
  wait_until 'grep -q "^recording" "$RECORDER_LOG" || ! kill -0 "$RECORDER_PID" 2>/dev/null' 30 ||
    fail "the recording did not start within 30 s: $(cat "$RECORDER_LOG")"
  kill -0 "$RECORDER_PID" 2>/dev/null || fail "the recording ended at start: $(cat "$RECORDER_LOG")"
}
# Whether the recording reaches past a wall-clock time (seconds).
recorded_past() {
  python3 -c 'import os, sys; f = sys.argv[1]
sys.exit(float(open(f + ".start").read()) + os.path.getsize(f) / 88200 <= float(sys.argv[2]))' \
    "$RECORDING" "$1" 2>/dev/null
}
stop_recording() {
  stop_process "$RECORDER_PID"
  RECORDER_PID=""
}
