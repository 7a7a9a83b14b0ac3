#!/usr/bin/env bash
# Plays the web build (scripts/web.sh makes build/web/) in headless Chromium, driven by
# puppeteer-core at the version tests/web/package-lock.json pins.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/web/index.html ] || { echo "web-test: no build/web/index.html: run scripts/web.sh first" >&2; exit 1; }
bash scripts/setup.sh web
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
start=$(date +%s)
(cd tests/web && node --test --test-concurrency=1)
echo "web-test: the browser test took $(( $(date +%s) - start )) s" >&2
