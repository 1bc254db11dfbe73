#!/usr/bin/env bash
# Runs the model's read-only cases (test suites named *ReadOnly) for real. Root
# writes wherever it likes, so run as root the cases skip inside the unit tests,
# and this script runs them again as the unprivileged user nobody, with a
# temporary folder of that user's own. It fails, never skips, when it cannot
# drop privileges, when no case runs or when any case is skipped.
set -euo pipefail
unit_tests=$1
filter='*ReadOnly.*'

run=("$unit_tests" "--gtest_filter=$filter")
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "FAIL: setpriv is missing; cannot drop root" >&2; exit 1; }
  tmp=$(mktemp -d /tmp/vorlen-read-only-XXXXXX)
  trap 'rm -rf "$tmp"' EXIT
  chown 65534:65534 "$tmp"
  drop=(setpriv --reuid=65534 --regid=65534 --clear-groups env "TMPDIR=$tmp" "HOME=$tmp")
  uid=$("${drop[@]}" id -u) || { echo "FAIL: could not become user 65534" >&2; exit 1; }
  [ "$uid" = 65534 ] || { echo "FAIL: still user $uid after dropping root" >&2; exit 1; }
  run=("${drop[@]}" "${run[@]}")
fi

out=$("${run[@]}" 2>&1) || { printf '%s\n' "$out"; echo "FAIL: the read-only cases failed" >&2; exit 1; }
printf '%s\n' "$out"
if grep -q '^\[  SKIPPED \]' <<<"$out"; then
  echo "FAIL: read-only cases were skipped" >&2
  exit 1
fi
grep -Eq '^\[  PASSED  \] [1-9][0-9]* test' <<<"$out" || { echo "FAIL: no read-only case ran" >&2; exit 1; }
