#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) into build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLEN_TESTS=OFF -DVORLEN_SANITIZE=OFF
cmake --build build
exec ./build/vorlen "$@"
