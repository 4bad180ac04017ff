#!/usr/bin/env bash
# Sets up, builds and runs every test suite in each variant: GCC, GCC under the address and
# undefined-behaviour sanitizers, GCC under the thread sanitizer, and clang. VARIANT=<name> runs one.
# Arguments go to ctest. Then each fuzz target runs briefly over its seeds (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${VARIANT:-}" ] || [ "${SANITIZE:-0}" = "1" ]; then
  exec scripts/test-variant.sh "$@"
fi
scripts/setup.sh
for v in ${VARIANTS:-gcc}; do
  VARIANT=$v scripts/test-variant.sh "$@"
done
scripts/fuzz.sh
