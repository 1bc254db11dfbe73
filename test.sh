#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests with AddressSanitizer
# and UndefinedBehaviorSanitizer into build-test/, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh test
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORLEN_TESTS=ON -DVORLEN_SANITIZE=ON
cmake --build build-test

# The display tests that use the display they are given (x11.confine) share a
# private Xvfb; the end-to-end scripts start one each. Xvfb picks a free display
# number itself and writes it once it accepts connections. -noreset: the server
# stays up when its last client goes, so a program starting just as another
# exits never finds it resetting.
export QT_QPA_PLATFORM=xcb
display_file=$(mktemp)
exec {display_fd}>"$display_file"
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 300); do
  grep -q '^[0-9]' "$display_file" && break
  kill -0 $xvfb_pid 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
grep -q '^[0-9]' "$display_file" || { echo "Xvfb did not start within 30 s" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-test --output-on-failure -j2 "$@"
