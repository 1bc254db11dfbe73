#!/usr/bin/env bash
# Installs the Debian packages the game needs.
#   scripts/deps.sh run    what building and running the game need
#   scripts/deps.sh test   that, and what the tests, benchmarks and tools/mutate.py need besides
#                          (ccache lets a mutant's rebuild, and the one after it, reuse objects;
#                          clang, the arm64 cross compiler and qemu-user build the recordings'
#                          check elsewhere and compare its hashes)
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libxcb1-dev libxcb-xfixes0-dev
  libsdl2-mixer-dev libfontconfig-dev
  fonts-arphic-uming fonts-arphic-ukai fonts-liberation fonts-dejavu-core fonts-wqy-microhei
  qt6-wayland qt6-base-private-dev libwayland-dev libwayland-bin wayland-protocols
)

test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libxcb-xtest0-dev
  libxcb-damage0-dev
  xvfb xauth xdotool x11-utils imagemagick openbox
  appstream desktop-file-utils man-db clang-format
  debhelper dpkg-dev fakeroot lintian
  pulseaudio pulseaudio-utils python3
  sway xwayland grim jq wtype weston
  ccache
  clang g++-aarch64-linux-gnu qemu-user
)

case "${1:-}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
