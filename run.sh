#!/usr/bin/env bash
# Plays the game: installs what is missing, builds the release preset when out of date, and
# starts it with the given options (see README.md). Without a display, use --headless or
# --offscreen.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
if [ ! -f build/release/build.ninja ]; then
  cmake --preset release >/dev/null
fi
cmake --build build/release --target breachline >/dev/null
exec build/release/src/app/breachline "$@"
