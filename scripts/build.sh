#!/usr/bin/env bash
# Configures and builds the project. VARIANT (gcc, asan, tsan, clang; see variant.sh) picks the build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
. scripts/variant.sh
cmake -S . -B "$BUILD_DIR" -G Ninja "${VARIANT_ARGS[@]}" ${CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR" -- -k 0 ${NINJA_ARGS:-}
