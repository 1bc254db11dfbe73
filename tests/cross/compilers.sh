#!/usr/bin/env bash
# The recordings check the same on every compiler, optimisation level and
# processor: the model and vorlen-recording-hashes built with GCC and clang at
# -O0 and -O2, and for 64-bit ARM (Debian's cross compiler, the program run
# under qemu-user), each play every recording and print a line per file with
# the hashes as played. Every build must print the same lines, and every
# recording must check clean.
#
# Usage: compilers.sh <source folder> <work folder> [RECORDING_OR_FOLDER...]
# With no recordings named: the archive (tests/archive/, every game version)
# and tests/golden/. Builds are kept in the work folder for the next run.
# Skipped (77) when clang, the arm64 cross compiler or qemu-aarch64 is missing.
set -uo pipefail

SOURCE=$(cd "$1" && pwd)
WORK=$(mkdir -p "$2" && cd "$2" && pwd)
shift 2

missing=()
for tool in gcc g++ clang clang++ aarch64-linux-gnu-gcc aarch64-linux-gnu-g++ qemu-aarch64; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIP: missing ${missing[*]} (scripts/deps.sh test installs clang," \
    "g++-aarch64-linux-gnu and qemu-user)"
  exit 77
fi

# The recordings, named relative to the source folder so that the lines say
# the same wherever the tree lies.
cd "$SOURCE" || exit 1
if [ $# -gt 0 ]; then
  recordings=("$@")
else
  recordings=(tests/golden)
  [ -d tests/archive ] && recordings+=(tests/archive)
fi

# name, C compiler, C++ compiler, optimisation, how the program runs.
configs=(
  "gcc-O0 gcc g++ -O0 native"
  "gcc-O2 gcc g++ -O2 native"
  "clang-O0 clang clang++ -O0 native"
  "clang-O2 clang clang++ -O2 native"
  "arm64-gcc-O2 aarch64-linux-gnu-gcc aarch64-linux-gnu-g++ -O2 qemu"
)

unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$SOURCE" CCACHE_NOHASHDIR=1
fi

# build_and_run <name> <cc> <cxx> <level> <native|qemu>: the model alone in
# one unity build per library (a few compiler runs instead of forty), then
# the program over the recordings; its lines in WORK/<name>/hashes.
build_and_run() {
  local name=$1 cc=$2 cxx=$3 level=$4 how=$5
  local dir="$WORK/$name"
  local cross=()
  [ "$how" = qemu ] && cross=(-DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64
    -DCMAKE_EXE_LINKER_FLAGS=-static)
  # A build kept from a source tree elsewhere is started again.
  grep -qsx "CMAKE_HOME_DIRECTORY:INTERNAL=$SOURCE" "$dir/build/CMakeCache.txt" ||
    rm -rf "$dir/build"
  mkdir -p "$dir"
  if ! {
    cmake -S "$SOURCE" -B "$dir/build" "${generator[@]}" "${launcher[@]}" "${cross[@]}" \
      -DVORLEN_MODEL_ONLY=ON -DCMAKE_UNITY_BUILD=ON -DCMAKE_BUILD_TYPE=None \
      -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$level" &&
      nice cmake --build "$dir/build" -j1 --target vorlen-recording-hashes
  } >"$dir/build.log" 2>&1; then
    echo "build failed" >"$dir/status"
    return
  fi
  local program=("$dir/build/vorlen-recording-hashes")
  [ "$how" = qemu ] && program=(qemu-aarch64 "${program[@]}")
  "${program[@]}" "${recordings[@]}" >"$dir/hashes" 2>"$dir/stderr"
  echo "status $?" >"$dir/status"
}

# Two configurations at a time, each on one core.
start=$SECONDS
for config in "${configs[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge 2 ]; do wait -n; done
  read -r name cc cxx level how <<<"$config"
  rm -f "$WORK/$name/status" "$WORK/$name/hashes"
  build_and_run "$name" "$cc" "$cxx" "$level" "$how" &
done
wait
echo "built and played in $((SECONDS - start)) s"

failed=0
reference=""
for config in "${configs[@]}"; do
  read -r name _ <<<"$config"
  dir="$WORK/$name"
  status=$(cat "$dir/status" 2>/dev/null || echo "no status")
  if [ "$status" = "build failed" ]; then
    echo "FAIL: $name: the build failed:"
    tail -n 30 "$dir/build.log"
    failed=1
    continue
  fi
  if [ "$status" != "status 0" ]; then
    echo "FAIL: $name: not every recording checks clean ($status):"
    grep -v ', clean' "$dir/hashes"
    cat "$dir/stderr"
    failed=1
  fi
  if [ -z "$reference" ]; then
    reference=$name
    echo "$name: $(wc -l <"$dir/hashes") recordings"
    continue
  fi
  # Line by line against the first build: each line names its recording.
  if ! cmp -s "$WORK/$reference/hashes" "$dir/hashes"; then
    echo "FAIL: $name plays differently from $reference:"
    paste -d '\n' "$WORK/$reference/hashes" "$dir/hashes" |
      while IFS= read -r theirs && IFS= read -r ours; do
        [ "$theirs" = "$ours" ] || printf '  %s: %s\n  %s: %s\n' "$reference" "$theirs" "$name" "$ours"
      done
    failed=1
  else
    echo "$name: the same lines as $reference"
  fi
done
[ $failed = 0 ] && cat "$WORK/$reference/hashes"
exit $failed
