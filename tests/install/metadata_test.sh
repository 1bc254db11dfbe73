#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass their validators, and the
# newest release in the metadata is the version the build says.
# Usage: metadata_test.sh <data folder> <app id> <version>
set -euo pipefail

DATA="$1" APP_ID="$2" VERSION="$3"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

desktop-file-validate "$DATA/$APP_ID.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$DATA/$APP_ID.metainfo.xml" || fail "appstreamcli validate"
newest=$(grep -o '<release version="[^"]*"' "$DATA/$APP_ID.metainfo.xml" | head -n1 | cut -d'"' -f2)
[ "$newest" = "$VERSION" ] || fail "newest release in the metadata is $newest, the build is $VERSION"
echo PASS
