#!/usr/bin/env bash
# A mobile audit of the built site (scripts/web.sh makes build/web/): Lighthouse, at the version
# scripts/web-audit/package-lock.json pins, drives Debian's chromium against the site as
# scripts/web/serve.py serves it on 127.0.0.1 (a free port), with Lighthouse's mobile settings
# (a phone's screen, slow 4G, a 4x slower processor). Prints the four category scores; the whole
# report is left in build/web-audit/. Not part of CI's pass or fail: the scores vary a little
# from run to run with the machine's load.
#
#   scripts/web-audit.sh [RUNS]    RUNS audits (default 1), each one's scores on its own line
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/web/index.html ] || { echo "web-audit: no build/web/index.html: run scripts/web.sh first" >&2; exit 1; }
runs="${1:-1}"
bash scripts/setup.sh web >&2
(cd scripts/web-audit && npm ci --no-audit --no-fund --loglevel=error >&2)

out=build/web-audit
mkdir -p "$out"
log=$(mktemp)
python3 scripts/web/serve.py --port 0 build/web >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$log"' EXIT
url=""
for _ in $(seq 50); do
  url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$log" | head -1 || true)
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "web-audit: the server did not start:" >&2; cat "$log" >&2; exit 1; }

flags="--headless=new --use-gl=angle --use-angle=swiftshader --enable-unsafe-swiftshader"
[ "$(id -u)" = 0 ] && flags="$flags --no-sandbox"
echo "web-audit: auditing $url ($runs run(s))" >&2
for run in $(seq "$runs"); do
  report="$out/lighthouse-$run.json"
  CHROME_PATH=$(command -v chromium) scripts/web-audit/node_modules/.bin/lighthouse "$url" \
    --form-factor=mobile --only-categories=performance,accessibility,best-practices,seo \
    --chrome-flags="$flags" --output=json --output-path="$report" --quiet
  node -e '
    const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    const c = r.categories, a = r.audits;
    const ms = (id) => Math.round(a[id].numericValue);
    console.log(`performance ${c.performance.score} accessibility ${c.accessibility.score} ` +
      `best-practices ${c["best-practices"].score} seo ${c.seo.score}   ` +
      `(first contentful paint ${ms("first-contentful-paint")} ms, total blocking time ` +
      `${ms("total-blocking-time")} ms, speed index ${ms("speed-index")} ms, ` +
      `${(a["total-byte-weight"].numericValue / 1048576).toFixed(1)} MB transferred)`);
    for (const [name, cat] of Object.entries(c)) {
      for (const ref of cat.auditRefs) {
        const audit = a[ref.id];
        if (ref.weight > 0 && audit.score !== null && audit.score < 1 && name !== "performance")
          console.log(`  ${name}: ${audit.id} (${audit.title})`);
      }
    }' "$report"
done
