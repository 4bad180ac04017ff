#!/usr/bin/env bash
# Sets up, builds and runs every test suite in each variant: GCC, GCC under the address and
# undefined-behaviour sanitizers, GCC under the thread sanitizer, and clang (see variant.sh); then each
# fuzz target runs briefly over its seeds (scripts/fuzz.sh). The first failing step stops the run.
# VARIANT=<name> runs that variant alone. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${VARIANT:-}" ] || [ "${SANITIZE:-0}" = "1" ]; then
  exec scripts/test-variant.sh "$@"
fi
scripts/setup.sh
for v in gcc asan tsan clang; do
  start=$SECONDS
  VARIANT=$v scripts/test-variant.sh "$@"
  echo "test: $v passed in $((SECONDS - start)) s" >&2
done
# Further steps, each a script of its own.
scripts/fuzz.sh
