#!/usr/bin/env bash
# `cmake --install` into a prefix of its own puts everything where a packager
# expects it: the program, its eleven sounds in the data folder, the desktop
# entry, the icons at every size the theme asks for, the AppStream metadata,
# the manual page and the licence; and the installed program runs from there.
# Usage: install_test.sh <cmake> <build folder> <bindir> <datadir> <mandir> <docdir> <app id> <version>
#                       <game data folder>
set -euo pipefail

CMAKE="$1" BUILD="$2" BINDIR="$3" DATADIR="$4" MANDIR="$5" DOCDIR="$6" APP_ID="$7" VERSION="$8"
GAMEDATA="$9"
PREFIX=$(mktemp -d /tmp/vorlen-install-XXXXXX)
trap 'rm -rf "$PREFIX"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

"$CMAKE" --install "$BUILD" --prefix "$PREFIX" >/dev/null

bin="$PREFIX/$BINDIR/vorlen"
[ -x "$bin" ] || fail "no program at $bin"
[ "$("$bin" --version)" = "vorlen $VERSION" ] || fail "the installed program does not run"

shopt -s nullglob
sounds=("$PREFIX/$GAMEDATA"/sounds/*.wav)
[ ${#sounds[@]} = 11 ] || fail "${#sounds[@]} sounds in $GAMEDATA/sounds, expected 11"
[ ! -e "$PREFIX/$BINDIR/sounds" ] || fail "data installed beside the program in $BINDIR"
[ "$(ls "$PREFIX/$BINDIR")" = vorlen ] || fail "$BINDIR holds more than the program: $(ls "$PREFIX/$BINDIR")"
for f in "${sounds[@]}"; do
  [ "$(head -c 4 "$f")" = RIFF ] || fail "$f is not a wave file"
done

desktop="$PREFIX/$DATADIR/applications/$APP_ID.desktop"
[ -f "$desktop" ] || fail "no desktop entry at $desktop"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -n "$icon" ] || fail "the desktop entry names no icon"
for size in 16 24 32 48 64 128 256; do
  png="$PREFIX/$DATADIR/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ -f "$png" ] || fail "no $size px icon at $png"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
  width=$(( (w0 << 24) | (w1 << 16) | (w2 << 8) | w3 ))
  height=$(( (h0 << 24) | (h1 << 16) | (h2 << 8) | h3 ))
  [ "$width" = "$size" ] && [ "$height" = "$size" ] ||
    fail "the $size px icon is ${width}x${height}"
done

metainfo="$PREFIX/$DATADIR/metainfo/$APP_ID.metainfo.xml"
[ -f "$metainfo" ] || fail "no AppStream metadata at $metainfo"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $APP_ID.desktop"
page="$PREFIX/$MANDIR/man6/vorlen.6"
[ -f "$page" ] || fail "no manual page at $page"
# As a Debian package check reads it: any warning from the formatter fails.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man --warnings: $warnings"
lexgrog "$page" | grep -q 'vorlen - ' || fail "lexgrog finds no NAME line in the manual page"
for section in SYNOPSIS OPTIONS KEYS FILES; do
  grep -q "^\.SH $section" "$page" || fail "the manual page has no $section section"
done
grep -q 'Config\.ini' "$page" || fail "the manual page does not say where Config.ini is kept"

licence="$PREFIX/$DOCDIR/LICENSE"
[ -f "$licence" ] || fail "no licence at $licence"
grep -q '^MIT License$' "$licence" || fail "the licence is not the MIT licence"
grep -q '^Copyright (c) 2026 The Vorlen developers$' "$licence" || fail "no copyright line in $licence"
grep -q '<project_license>MIT</project_license>' "$metainfo" ||
  fail "the metadata names another licence than the installed one"
echo PASS
