#!/usr/bin/env bash
# Plays the game: installs what is missing, builds the release preset when out of date, and
# starts it with the given options (see README.md). Without a display, use --headless or
# --offscreen.
set -euo pipefail
cd "$(dirname "$0")"
# ./run.sh --web [--threads]: the browser version, built and served on 127.0.0.1.
if [ "${1:-}" = "--web" ]; then
  if [ "${2:-}" = "--threads" ]; then
    scripts/build-web --threads
    exec node web/serve.mjs build/web-mt 8080 --isolated
  fi
  scripts/build-web
  exec node web/serve.mjs build/web 8080
fi
scripts/install-deps
if [ ! -f build/release/build.ninja ]; then
  cmake --preset release >/dev/null
fi
cmake --build build/release --target breachline >/dev/null
exec build/release/src/app/breachline "$@"
