#!/usr/bin/env bash
# Builds one variant (VARIANT, default gcc) and runs every suite in it. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
. scripts/variant.sh
echo "test: $VARIANT" >&2
run=()
# This thread sanitizer cannot map its shadow memory when the kernel randomises mappings with more
# than 28 bits; the tests then run without address randomisation.
if [ "$VARIANT" = tsan ] && [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 28)" -gt 28 ]; then
  run=(setarch "$(uname -m)" -R)
fi
"${run[@]}" ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" "$@"
