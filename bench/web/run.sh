#!/usr/bin/env bash
# The browser benchmark: builds the browser game and the minimal SDL2 page (tools/web.sh), then
# times both in the system's Chromium (bench/web/bench.js). RUNS fresh starts each (default 5).
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/web.sh --no-serve
[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node bench/web/bench.js build/web/site build/web/bench-site "${1:-5}"
