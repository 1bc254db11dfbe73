#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests with AddressSanitizer
# and UndefinedBehaviorSanitizer into build-test/, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh test
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLEN_TESTS=ON -DVORLEN_SANITIZE=ON
cmake --build build-test

# The end-to-end tests need an X display: start a private Xvfb.
export QT_QPA_PLATFORM=xcb
for n in $(seq 91 140); do
  [ -e "/tmp/.X${n}-lock" ] || { display=":$n"; break; }
done
# -noreset: the server stays up when its last client goes, so a game starting
# just as another exits never finds it resetting.
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY="$display"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test --output-on-failure -j2
