#!/usr/bin/env bash
# Sets up, builds and plays the game headless. Arguments go to the digger program.
set -euo pipefail
cd "$(dirname "$0")/.."
"$(dirname "$0")/build.sh" >&2
exec "${BUILD_DIR:-build}/app/digger" "$@"
