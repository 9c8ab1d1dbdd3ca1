#!/usr/bin/env bash
# The browser lane: builds the browser game (the libraries from the cache tools/web.sh keeps),
# checks what a first visit downloads, and runs tests/web/run.js, which drives the system's
# Chromium through its DevTools protocol against the page served from 127.0.0.1. Any step that
# cannot run fails the lane; the last line is "N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-$(nproc 2>/dev/null || echo 2)}"
[ "$jobs" -gt 6 ] && jobs=6

started=$SECONDS
bash tools/web.sh --no-serve --jobs "$jobs"
echo "web lane: game and libraries ready after $(( SECONDS - started )) s"
# A first visit in a language without CJK downloads at most this much (brotli).
python3 tools/web/sizes.py build/web/site --check-first-visit 2.0

# playwright-core drives the system's Chromium; it downloads no browser.
if [ ! -d tests/web/node_modules/playwright-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
[ -x /usr/bin/chromium ] || { echo "web lane: /usr/bin/chromium is missing"; echo "0 passed, 1 failed"; exit 1; }
# A page that stops answering fails the lane instead of holding CI: the tests take about two
# minutes, so twenty is far beyond any slow machine.
status=0
timeout --kill-after=30 1200 node tests/web/run.js build/web/site || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
  echo "web lane: the browser tests did not finish within 20 minutes"
fi
exit "$status"
