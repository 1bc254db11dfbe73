#!/usr/bin/env bash
# vorlen --check with no display at all, on recordings it reads and files it
# must refuse: each refusal is one line on standard error and status 2, at
# once (a named pipe is never waited on, a 300 MB file never read); a run whose
# end differs from the recording's is status 1; a file cut off is checked as
# far as it goes, status 5. --replay refuses the same files
# before it needs a display.
# Usage: replay_check.sh <path of the game> <project version>
set -uo pipefail

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

GAME="$1"
VERSION="$2"
OUT=$(mktemp -d /tmp/vorlen-check-XXXXXX)
trap 'rm -rf "$OUT"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run <args...>: the game with no display at all; sets STATUS, OUT/stdout and OUT/stderr.
run() {
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$GAME" "$@" \
    >"$OUT/stdout" 2>"$OUT/stderr"
  STATUS=$?
}

header() {
  printf 'vorlen replay 1\ngame %s\nrecorded 2026-12-13T21:30:00Z\n' "$1"
  printf 'settings ball 2 paddle 3 sound 0 mode 0\nstart level 1 by key F2\n'
}

# A run closed at once: nothing happened in it, every ball still to come.
header "$VERSION" >"$OUT/empty"
echo "0 end closed level 1 score 0 lives 5 clock 00:00" >>"$OUT/empty"
run --check "$OUT/empty"
[ "$STATUS" = 0 ] || fail "a run closed at once: status $STATUS: $(cat "$OUT/stdout" "$OUT/stderr")"
grep -qx 'level 1, score 0, lives 5, clock 00:00, ended: closed' "$OUT/stdout" ||
  fail "a run closed at once printed: $(cat "$OUT/stdout")"
[ ! -s "$OUT/stderr" ] || fail "a run closed at once: stderr: $(cat "$OUT/stderr")"

# Another version of the game: played by this one's rules, after a line that says so.
header "0.0.1" >"$OUT/older"
echo "0 end closed level 1 score 0 lives 5 clock 00:00" >>"$OUT/older"
run --check "$OUT/older"
[ "$STATUS" = 0 ] || fail "an older recording: status $STATUS"
grep -q "was recorded by vorlen 0.0.1; this is vorlen $VERSION" "$OUT/stderr" ||
  fail "an older recording: stderr: $(cat "$OUT/stderr")"

# An end other than the one played.
header "$VERSION" >"$OUT/other-end"
echo "0 end closed level 1 score 50 lives 5 clock 00:00" >>"$OUT/other-end"
run --check "$OUT/other-end"
[ "$STATUS" = 1 ] || fail "another end: status $STATUS: $(cat "$OUT/stdout")"
grep -q '^the end differs: recorded level 1, score 50' "$OUT/stdout" ||
  fail "another end printed: $(cat "$OUT/stdout")"

# Files cut off (the game killed, the disk full, the power gone): checked as
# far as they go, status 5, the cut's line and moment said and no end named;
# the stored run cut inside a line and between lines.
GOLDEN="$(dirname "$0")/../golden/f2_run.vorlen-replay"
{ sed -n 1,1020p "$GOLDEN"; sed -n 1021p "$GOLDEN" | head -c 7; } >"$OUT/cut-in-line"
sed -n 1,1020p "$GOLDEN" >"$OUT/cut-between"
moment=$(sed -n 1020p "$GOLDEN" | cut -d' ' -f1)
for case in "cut-in-line:inside line 1021, after line 1020 at $moment ms on the run's clock" \
  "cut-between:after line 1020, at $moment ms on the run's clock"; do
  name=${case%%:*}
  where=${case#*:}
  run --check "$OUT/$name"
  [ "$STATUS" = 5 ] || fail "$name: status $STATUS, expected 5: $(cat "$OUT/stdout" "$OUT/stderr")"
  [ "$(wc -l <"$OUT/stdout")" = 3 ] || fail "$name printed: $(cat "$OUT/stdout")"
  sed -n 1p "$OUT/stdout" | grep -qx 'level 1, score [0-9]*, lives [0-9]*, clock [0-9:]*, cut off' ||
    fail "$name: first line: $(cat "$OUT/stdout")"
  sed -n 2p "$OUT/stdout" | grep -qxF "cut off $where; how the run ended is not recorded" ||
    fail "$name: the cut: $(cat "$OUT/stdout")"
  sed -n 3p "$OUT/stdout" | grep -qx 'every checkpoint up to the cut matches ([1-9][0-9]*)' ||
    fail "$name: last line: $(cat "$OUT/stdout")"
  ! grep -q 'ended: ' "$OUT/stdout" || fail "$name names an end: $(cat "$OUT/stdout")"
  [ ! -s "$OUT/stderr" ] || fail "$name: stderr: $(cat "$OUT/stderr")"
done
# The whole run still checks clean with status 0.
run --check "$GOLDEN"
[ "$STATUS" = 0 ] || fail "the stored run: status $STATUS: $(cat "$OUT/stdout" "$OUT/stderr")"
[ "$(cat "$OUT/stdout")" = "level 1, score 10, lives 4, clock 00:10, ended: left
every checkpoint matches (15)" ] || fail "the stored run printed: $(cat "$OUT/stdout")"
# Cut inside its header, it is refused in one line.
head -c 60 "$GOLDEN" >"$OUT/cut-in-header"
run --check "$OUT/cut-in-header"
[ "$STATUS" = 2 ] || fail "cut in the header: status $STATUS"
grep -qxF "vorlen: cannot read the recording $OUT/cut-in-header: cut short in its header" \
  "$OUT/stderr" || fail "cut in the header said: $(cat "$OUT/stderr")"

# The files it refuses.
head -c 4096 "$GAME" >"$OUT/garbage" # the start of the program itself
{ header "$VERSION"; printf '0 draw 0x1p-1\n1200 poin\n1300 launch\n'; } >"$OUT/damaged"
printf 'vorlen replay 7\ngame 9.0\n' >"$OUT/format7"
printf 'vorlen replay 1\ngame 9.0\nrules 3\nrecorded 2030-01-01T00:00:00Z\n' >"$OUT/rules3"
header "$VERSION" >"$OUT/huge"
truncate -s 300M "$OUT/huge"
mkdir "$OUT/folder"
mkfifo "$OUT/pipe"
for case in "garbage:not a Vorlen recording" "damaged:line 7: \"poin\" is not an input" \
  "format7:format version 7, and this game reads only version 1" \
  "rules3:line 3: recorded under the game's rules 3; this build plays rules 1 to 1" \
  "huge:300 MiB, more than the 32 MiB" "folder:a folder" "pipe:not a regular file" \
  "missing:No such file"; do
  name=${case%%:*}
  why=${case#*:}
  for option in --check --replay; do
    start=$(date +%s%3N)
    run "$option" "$OUT/$name"
    took=$(($(date +%s%3N) - start))
    [ "$STATUS" = 2 ] || fail "$option $name: status $STATUS, expected 2: $(cat "$OUT/stderr")"
    [ "$(wc -l <"$OUT/stderr")" = 1 ] || fail "$option $name: not one line: $(cat "$OUT/stderr")"
    grep -qF "vorlen: cannot read the recording $OUT/$name: " "$OUT/stderr" &&
      grep -qF "$why" "$OUT/stderr" || fail "$option $name said: $(cat "$OUT/stderr")"
    [ ! -s "$OUT/stdout" ] || fail "$option $name printed: $(cat "$OUT/stdout")"
    [ "$took" -lt 5000 ] || fail "$option $name took $took ms"
  done
done
echo "PASS"
