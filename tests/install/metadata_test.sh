#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass their validators
# (pedantically), name no addresses, and the newest release in the metadata is
# the version the build says.
# Usage: metadata_test.sh <data folder> <app id> <version>
set -euo pipefail

DATA="$1" APP_ID="$2" VERSION="$3"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

desktop-file-validate "$DATA/$APP_ID.desktop" || fail "desktop-file-validate"
# Pedantic: not even a hint may be reported.
report=$(appstreamcli validate --pedantic --no-net "$DATA/$APP_ID.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $report"
if grep -Eq '^[EWIP]: ' <<<"$report"; then fail "appstreamcli validate --pedantic: $report"; fi
grep -q "<id>$APP_ID</id>" "$DATA/$APP_ID.metainfo.xml" || fail "the metadata's id is not $APP_ID"
# No made-up addresses: every web address in the metadata would have to be real.
if grep -Eq 'https?://|example\.(org|com)|@' "$DATA/$APP_ID.metainfo.xml" "$DATA/$APP_ID.desktop"; then
  fail "the metadata names an address"
fi
newest=$(grep -o '<release version="[^"]*"' "$DATA/$APP_ID.metainfo.xml" | head -n1 | cut -d'"' -f2)
[ "$newest" = "$VERSION" ] || fail "newest release in the metadata is $newest, the build is $VERSION"
echo PASS
