#!/usr/bin/env bash
# Sets up, builds and runs every test suite, then each fuzz target briefly over its seeds (fuzz.sh).
# SANITIZE=1 runs the suites under address and UB sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
"$(dirname "$0")/build.sh"
BUILD_DIR=${BUILD_DIR:-build}
if [ "${SANITIZE:-0}" = "1" ]; then
  BUILD_DIR=${BUILD_DIR}-san
fi
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" "$@"
"$(dirname "$0")/fuzz.sh"
