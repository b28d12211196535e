#!/usr/bin/env bash
# Installs what is missing, builds the dev preset (ASan + UBSan) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
cmake --preset dev >/dev/null
cmake --build build/dev
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
log=$(mktemp)
status=0
ctest --test-dir build/dev --output-on-failure -j "$(nproc)" --timeout 600 2>&1 | tee "$log" || status=$?
grep -E 'tests passed|tests failed' "$log" | tail -n 1 || true
rm -f "$log"
exit $status
