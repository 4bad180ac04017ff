#!/usr/bin/env bash
# Builds one variant (VARIANT, default gcc) and runs every suite in it. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
. scripts/variant.sh
echo "test: $VARIANT" >&2
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" "$@"
