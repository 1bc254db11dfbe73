#!/usr/bin/env bash
# vorlen --recordings with no display at all: the player's recordings listed
# newest first, one line each, every one checked (a whole run, a copy cut off
# in a line, a file that is no recording); an empty or missing folder says
# there are none yet. Status 0 either way.
# Usage: recordings.sh <path of the game>
set -uo pipefail

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

GAME="$1"
GOLDEN="$(dirname "$0")/../golden/f2_run.vorlen-replay"
OUT=$(mktemp -d /tmp/vorlen-recordings-XXXXXX)
trap 'rm -rf "$OUT"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run: --recordings with the data home in OUT/data; sets STATUS, OUT/stdout and OUT/stderr.
run() {
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME="$OUT/data" \
    "$GAME" --recordings >"$OUT/stdout" 2>"$OUT/stderr"
  STATUS=$?
}

# None yet: the folder is not there at all.
run
[ "$STATUS" = 0 ] || fail "no folder: status $STATUS: $(cat "$OUT/stderr")"
[ "$(cat "$OUT/stdout")" = "no recordings yet in $OUT/data/vorlen/replays" ] ||
  fail "no folder printed: $(cat "$OUT/stdout")"

replays="$OUT/data/vorlen/replays"
mkdir -p "$replays"
echo "not a recording" >"$replays/notes.txt"
run
[ "$STATUS" = 0 ] && [ "$(cat "$OUT/stdout")" = "no recordings yet in $replays" ] ||
  fail "a folder with no runs: status $STATUS: $(cat "$OUT/stdout")"

# A whole run, a newer one cut off inside a line (a second later, numbered
# in its second), a victory, and one that is not a recording at all.
cp "$GOLDEN" "$replays/run-20261213-223519.vorlen-replay"
head -c 20000 "$GOLDEN" >"$replays/run-20261214-080000-2.vorlen-replay"
cp "$GOLDEN" "$replays/run-20261214-080000-victory.vorlen-replay"
echo "garbage" >"$replays/run-20261201-000000.vorlen-replay"
run
[ "$STATUS" = 0 ] || fail "status $STATUS: $(cat "$OUT/stdout" "$OUT/stderr")"
[ ! -s "$OUT/stderr" ] || fail "stderr: $(cat "$OUT/stderr")"
expected="run-20261214-080000-2.vorlen-replay, recorded 2026-12-13T22:35:19Z, cut off, level 1, score 10, lives 4, length 00:10, checks clean as far as it goes
run-20261214-080000-victory.vorlen-replay, recorded 2026-12-13T22:35:19Z, ended: left, level 1, score 10, lives 4, length 00:15, checks clean
run-20261213-223519.vorlen-replay, recorded 2026-12-13T22:35:19Z, ended: left, level 1, score 10, lives 4, length 00:15, checks clean
run-20261201-000000.vorlen-replay, cannot be read: line 1: not a Vorlen recording (it starts \"vorlen replay\")"
[ "$(cat "$OUT/stdout")" = "$expected" ] || fail "printed:
$(cat "$OUT/stdout")
expected:
$expected"

# A run whose checkpoint was changed says where it differs.
sed 's/^5000 check [0-9a-f]*/5000 check 0000000000000000/' "$GOLDEN" \
  >"$replays/run-20261215-000000.vorlen-replay"
run
head -n 1 "$OUT/stdout" | grep -q '^run-20261215-000000.vorlen-replay, .*, differs at 5000 ms$' ||
  fail "a changed run printed: $(head -n 1 "$OUT/stdout")"
echo "PASS"
