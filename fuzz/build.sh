#!/usr/bin/env bash
# Builds the fuzzers of the Config.ini reader and of the recordings' reader with
# clang and libFuzzer, under AddressSanitizer and UndefinedBehaviorSanitizer,
# into build-fuzz/config_fuzz and build-fuzz/replay_fuzz.
# A run (see README.md, "Testing"):
#   build-fuzz/config_fuzz -max_total_time=300 build-fuzz/corpus fuzz/corpus/config
# New inputs the fuzzer finds go into the corpus folder given first.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang and its runtime libraries (libFuzzer among them); the game's own
# build does not need them, so only this script installs them.
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

mkdir -p build-fuzz
clang++ -std=c++20 -g -O1 -Wall -Wextra -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Isrc fuzz/config_fuzz.cpp src/settings/config.cpp src/platform/numeric.cpp \
  -o build-fuzz/config_fuzz
echo "built build-fuzz/config_fuzz"

# The reader of recorded runs, with the whole model it checks a run on.
model_sources=(src/recording/*.cpp src/core/*.cpp src/levels/*.cpp src/powerups/*.cpp
  src/audio/*.cpp src/settings/*.cpp src/files/*.cpp src/platform/*.cpp)
clang++ -std=c++20 -g -O1 -Wall -Wextra -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Isrc fuzz/replay_fuzz.cpp "${model_sources[@]}" -o build-fuzz/replay_fuzz
echo "built build-fuzz/replay_fuzz"
