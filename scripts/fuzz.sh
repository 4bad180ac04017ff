#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and UB sanitizers) in build-fuzz and runs each over
# its seed corpus in tests/fuzz/<target>/ for a fixed number of runs (FUZZ_RUNS, default 20000), so the
# targets keep building and the seeds keep passing. New inputs go to a scratch folder, never into
# tests/. To fuzz one target for longer, name it and give libFuzzer options:
#
#     scripts/fuzz.sh json -max_total_time=600
#
# A crash stops with its input saved as crash-<hash> in the scratch folder, printed at the end.
# FUZZ_CMAKE_ARGS adds configure options, FUZZ_BUILD_DIR moves the build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
# Every tests/fuzz/<target>.cpp is a target.
TARGETS=()
for src in tests/fuzz/*.cpp; do
  TARGETS+=("$(basename "$src" .cpp)")
done
if [ $# -gt 0 ] && [ -f "tests/fuzz/$1.cpp" ]; then
  TARGETS=("$1")
  shift
fi
OPTIONS=("$@")
[ ${#OPTIONS[@]} -eq 0 ] && OPTIONS=(-runs="${FUZZ_RUNS:-20000}")

ARGS=(-DCMAKE_CXX_COMPILER=clang++ -DDIGGER_FUZZ=ON)
if command -v ccache >/dev/null 2>&1; then
  ARGS+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD_DIR" -G Ninja "${ARGS[@]}" ${FUZZ_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR" -- ${NINJA_ARGS:-}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/digger-fuzz-XXXXXX")
status=0
for t in "${TARGETS[@]}"; do
  mkdir -p "$scratch/$t"
  echo "fuzz: $t ${OPTIONS[*]}" >&2
  if ! "$BUILD_DIR/fuzz/fuzz_$t" "${OPTIONS[@]}" -max_len=4096 -print_final_stats=1 \
       -artifact_prefix="$scratch/$t/" "$scratch/$t" "tests/fuzz/$t" 2>"$scratch/$t.log"; then
    tail -n 40 "$scratch/$t.log" >&2
    echo "fuzz: $t failed; its input and log are in $scratch" >&2
    status=1
  else
    grep -E "stat::number_of_executed_units|Done" "$scratch/$t.log" | tail -n 2 >&2 || true
  fi
done
[ $status -eq 0 ] && rm -rf "$scratch"
exit $status
