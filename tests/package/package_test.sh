#!/usr/bin/env bash
# The Debian package, from source to purge, as a packager and a player meet it:
#  1. `dpkg-buildpackage -us -uc` builds the source and binary packages from a
#     copy of the source tree (the checkout is never written), as an
#     unprivileged user (the package needs no root to build);
#  2. lintian --pedantic --display-info finds nothing in the .deb and the .dsc
#     that is not overridden with a reason;
#  3. the .deb holds Debian's games layout, at the project's version, with the
#     libraries dh_shlibdeps found and the sound library and fonts the game
#     loads at run time;
#  4. `apt-get install ./vorlen_*.deb`, then /usr/games/vorlen run on an Xvfb of
#     its own, as the unprivileged user nobody: it plays its sounds from
#     /usr/share/games/vorlen, exits from the title screen and saves the
#     settings in ~/.config/vorlen; run as root with a home of its own it
#     still keeps them there, never beside the program in /usr/games;
#  5. `apt-get purge` leaves no file of the package behind, and the system's
#     set of installed packages is what it was before the test.
# Installing needs root: run as another user the test skips. A vorlen package
# left installed by an earlier run is purged first.
# Usage: package_test.sh <source folder> <project version>
set -euo pipefail

SRC=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
VERSION="$2"
NOBODY=65534

pkg_fail() {
  echo "FAIL: $*" >&2
  exit 1
}
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi
for tool in dpkg-buildpackage dh lintian apt-get setpriv Xvfb xdotool; do
  command -v "$tool" >/dev/null || pkg_fail "$tool is missing (scripts/deps.sh test installs it)"
done

ARCH=$(dpkg --print-architecture)
DEB="vorlen_${VERSION}_${ARCH}.deb"
DSC="vorlen_${VERSION}.dsc"

PKG_WORK=$(mktemp -d /tmp/vorlen-package-XXXXXX)
INSTALLED=0 # the package is installed by this test and must be purged

installed_packages() {
  dpkg-query -W -f='${db:Status-Abbrev} ${Package}:${Architecture}\n' | awk '$1 == "ii" {print $2}' | sort
}
apt() {
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q "$@"
}
# Whether dpkg has files of the package: installed, half-installed or its
# configuration files left ("ii", "iU", "rc" ...); not when it is unknown or
# known only by name ("un", "pn").
vorlen_installed() {
  local status
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' vorlen 2>/dev/null) || return 1
  [ -n "${status:1:1}" ] && [ "${status:1:1}" != n ]
}
# Purges the package and whatever its installation brought in with it.
purge_package() {
  apt purge vorlen >"$PKG_WORK/purge.log" 2>&1 || return 1
  INSTALLED=0
  local extra
  extra=$(comm -13 "$PKG_WORK/packages.before" <(installed_packages))
  [ -z "$extra" ] || apt purge $extra >>"$PKG_WORK/purge.log" 2>&1
}
# A settings file the game might write beside itself when run as root (which
# the test fails on) is not left behind either.
STRAY_CONFIG=/usr/games/Config.ini
[ -e "$STRAY_CONFIG" ] && STRAY_CONFIG="" # someone else's: left alone
pkg_cleanup() {
  [ "$INSTALLED" = 1 ] && { purge_package || echo "could not purge vorlen: $(cat "$PKG_WORK/purge.log")" >&2; }
  [ -n "$STRAY_CONFIG" ] && rm -f "$STRAY_CONFIG"
  rm -rf "$PKG_WORK"
}
trap pkg_cleanup EXIT

# ---- 1. Building, as user nobody, in a copy of the source tree ----
# The copy leaves out version control and the build folders of the checkout.
chmod 755 "$PKG_WORK" # apt's download user reads the .deb from here
mkdir "$PKG_WORK/build" "$PKG_WORK/build/vorlen"
tar -C "$SRC" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude='./obj-*' \
  --exclude=./debian/vorlen --exclude=./debian/.debhelper -cf - . | tar -C "$PKG_WORK/build/vorlen" -xf -
chown -R "$NOBODY:$NOBODY" "$PKG_WORK/build"
# A clean environment: nothing of the caller's (a compiler launcher, build
# flags, the display) reaches the build.
as_nobody=(setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups
  env -i "PATH=$PATH" "HOME=$PKG_WORK/build" "TMPDIR=$PKG_WORK/build" LC_ALL=C.UTF-8)
[ "$("${as_nobody[@]}" id -u)" = $NOBODY ] || pkg_fail "could not become user $NOBODY"

changelog_version=$(cd "$PKG_WORK/build/vorlen" && dpkg-parsechangelog -S Version)
[ "$changelog_version" = "$VERSION" ] ||
  pkg_fail "debian/changelog is at $changelog_version, the project at $VERSION"

started=$(date +%s)
(cd "$PKG_WORK/build/vorlen" && "${as_nobody[@]}" dpkg-buildpackage -us -uc -j2) \
  >"$PKG_WORK/build.log" 2>&1 || {
  tail -n 40 "$PKG_WORK/build.log" >&2
  pkg_fail "dpkg-buildpackage failed"
}
echo "dpkg-buildpackage -us -uc: $(($(date +%s) - started)) s"
cd "$PKG_WORK/build"
[ -f "$DEB" ] || pkg_fail "no $DEB; built: $(ls)"
[ -f "$DSC" ] || pkg_fail "no $DSC; built: $(ls)"

# ---- 2. Lintian: every tag mended or overridden ----
started=$(date +%s)
report=$("${as_nobody[@]}" lintian --pedantic --display-info --fail-on error,warning,info,pedantic \
  "$DEB" "$DSC" 2>&1) || pkg_fail "lintian:"$'\n'"$report"
if grep -Eq '^[EWIPXCO]: ' <<<"$report"; then pkg_fail "lintian:"$'\n'"$report"; fi
echo "lintian --pedantic --display-info: clean in $(($(date +%s) - started)) s"

# ---- 3. What the package holds ----
contents=$(dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|')
has() { grep -qxF "$1" <<<"$contents" || pkg_fail "$DEB holds no $1"; }
has /usr/games/vorlen
[ "$(grep -c '^/usr/games/.' <<<"$contents")" = 1 ] || pkg_fail "/usr/games holds more than the program"
[ "$(grep -c '^/usr/share/games/vorlen/sounds/.*\.wav$' <<<"$contents")" = 11 ] ||
  pkg_fail "not the eleven sounds in /usr/share/games/vorlen/sounds"
has /usr/share/applications/org.vorlen.vorlen.desktop
has /usr/share/metainfo/org.vorlen.vorlen.metainfo.xml
has /usr/share/icons/hicolor/48x48/apps/vorlen.png
has /usr/share/man/man6/vorlen.6.gz
has /usr/share/doc/vorlen/copyright
has /usr/share/doc/vorlen/changelog.gz
if grep -Eq '^/usr/(bin|local)/|^/usr/share/vorlen/' <<<"$contents"; then
  pkg_fail "files outside the games layout: $(grep -E '^/usr/(bin|local)/|^/usr/share/vorlen/' <<<"$contents")"
fi
[ "$(dpkg-deb -f "$DEB" Version)" = "$VERSION" ] || pkg_fail "package version $(dpkg-deb -f "$DEB" Version)"
depends=$(dpkg-deb -f "$DEB" Depends | tr -d ' ' | tr ',' '\n' | sed 's/(.*//')
# Found by dh_shlibdeps, and named by hand: the sound library loaded at run
# time and the fonts the game's faces come from.
for need in libqt6widgets6 libqt6gui6 libqt6core6 libxcb1 libfontconfig1 libc6 \
  libsdl2-mixer-2.0-0 fonts-arphic-uming fonts-arphic-ukai fonts-wqy-microhei fonts-liberation \
  fonts-dejavu-core; do
  grep -qxF "$need" <<<"$depends" || pkg_fail "the package does not depend on $need: $depends"
done

# ---- 4. Installed with apt and played ----
if vorlen_installed; then
  echo "purging the vorlen package an earlier run left installed"
  apt purge vorlen >"$PKG_WORK/purge.log" 2>&1 || pkg_fail "could not purge vorlen: $(cat "$PKG_WORK/purge.log")"
fi
installed_packages >"$PKG_WORK/packages.before"
INSTALLED=1
apt install --no-install-recommends "./$DEB" >"$PKG_WORK/install.log" 2>&1 ||
  pkg_fail "apt-get install ./$DEB: $(cat "$PKG_WORK/install.log")"
vorlen_installed || pkg_fail "vorlen is not installed after apt-get install"
dpkg -L vorlen >"$PKG_WORK/files"
[ "$(/usr/games/vorlen --version)" = "vorlen $VERSION" ] || pkg_fail "/usr/games/vorlen --version"
cd /

# The end-to-end helpers: a private Xvfb, waits, clicks on the game window.
# Their start_game runs a copy of the program; the installed one is run here.
source "$HERE/../e2e/lib.sh" /usr/games/vorlen
trap 'cleanup; pkg_cleanup' EXIT

# Starts /usr/games/vorlen with a home folder of its own, as user nobody or as
# root (the first argument), its sound going to a file through SDL's disk driver.
start_installed() {
  HOME_DIR="$WORK/home-$1"
  mkdir -p "$HOME_DIR"
  : >"$WORK/audio.raw"
  : >"$WORK/stdout.log"
  local run=(env)
  if [ "$1" = nobody ]; then
    chown $NOBODY:$NOBODY "$HOME_DIR" "$WORK/audio.raw"
    chmod 755 "$WORK"
    run=(setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups env)
  fi
  "${run[@]}" -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR "HOME=$HOME_DIR" QT_QPA_PLATFORM=xcb \
    VORLEN_REPORT_SHOWN=1 SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=$WORK/audio.raw" \
    /usr/games/vorlen >"$WORK/stdout.log" 2>"$WORK/stderr.log" &
  GAME_PID=$!
  wait_until 'grep -q "^shown" "$WORK/stdout.log" || ! kill -0 "$GAME_PID" 2>/dev/null' "$START_TIMEOUT" ||
    fail "the installed game did not report its window shown; stderr: $(game_stderr)"
  kill -0 "$GAME_PID" 2>/dev/null || fail "the installed game ended at start; stderr: $(game_stderr)"
  WIN=""
  wait_until 'WIN=$(xdotool search --all --onlyvisible --pid "$GAME_PID" --name "^Vorlen\$" 2>/dev/null | head -n1); [ -n "$WIN" ]' ||
    fail "no window of the installed game"
}

# "退出游戏" on the title screen; the game ends with status 0.
exit_from_title() {
  click_twips_until 5550 5802 '! kill -0 "$GAME_PID" 2>/dev/null' "the game did not exit after 退出游戏"
  wait_exit
  [ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS; stderr: $(game_stderr)"
}

# A sample other than silence has reached the sound output.
sound_heard() { [ "$(tr -d '\0' <"$WORK/audio.raw" | head -c 1 | wc -c)" = 1 ]; }

defaults=$'[Config]\r\nballColor=1\r\nboardStyle=1\r\nsoundeffect=1\r\ngamemode=0\r'

# A player: the sounds come from /usr/share/games/vorlen (a launch plays one;
# clicks during the start blink are ignored, so click until it is heard).
start_installed nobody
click_twips 5550 4227 # "开始游戏"
wait_until 'click_twips 5550 3000; sleep 0.3; sound_heard' 20 ||
  fail "no sound from the installed game: it did not find /usr/share/games/vorlen/sounds"
press F4 # back to the title screen
exit_from_title
saved="$HOME_DIR/.config/vorlen/Config.ini"
[ -f "$saved" ] || fail "no settings saved in ~/.config/vorlen; stderr: $(game_stderr)"
[ "$(cat "$saved")" = "$defaults" ] || fail "unexpected $saved: $(cat -A "$saved")"

# Root may write /usr/games, yet the installed game keeps its settings per player.
start_installed root
exit_from_title
[ -f "$HOME_DIR/.config/vorlen/Config.ini" ] || fail "root's settings were not saved in ~/.config/vorlen"
[ -z "$STRAY_CONFIG" ] || [ ! -e "$STRAY_CONFIG" ] || fail "the installed game wrote $STRAY_CONFIG"

# ---- 5. Purged: no file left, the system's packages as they were ----
purge_package || pkg_fail "apt-get purge vorlen: $(cat "$PKG_WORK/purge.log")"
vorlen_installed && pkg_fail "vorlen is still installed after the purge"
while read -r path; do
  [ "$path" = /. ] && continue
  [ -e "$path" ] || continue
  # A folder other packages share (/usr/share/icons/hicolor ...) stays.
  [ -d "$path" ] && dpkg -S "$path" >/dev/null 2>&1 && continue
  pkg_fail "$path is left after the purge"
done <"$PKG_WORK/files"
diff "$PKG_WORK/packages.before" <(installed_packages) >&2 ||
  pkg_fail "the installed packages differ from those before the test"
echo PASS
