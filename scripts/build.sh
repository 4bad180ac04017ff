#!/usr/bin/env bash
# Configures and builds the project. BUILD_DIR (default build) and SANITIZE=1 choose the build.
set -euo pipefail
cd "$(dirname "$0")/.."
"$(dirname "$0")/setup.sh"

BUILD_DIR=${BUILD_DIR:-build}
SAN=OFF
if [ "${SANITIZE:-0}" = "1" ]; then
  SAN=ON
  BUILD_DIR=${BUILD_DIR}-san
fi
cmake -S . -B "$BUILD_DIR" -G Ninja -DDIGGER_SANITIZE=$SAN ${CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD_DIR" -- -k 0 ${NINJA_ARGS:-}
