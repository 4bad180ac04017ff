#!/usr/bin/env bash
# Sets up, builds and plays the game headless. Arguments go to the digger program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >&2
. scripts/variant.sh
exec "$BUILD_DIR/app/digger" "$@"
