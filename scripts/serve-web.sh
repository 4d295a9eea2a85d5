#!/usr/bin/env bash
# serve-web.sh [PORT]: serves the browser build's site (build/web/site, from
# scripts/build-web.sh) on 127.0.0.1 and prints the address to open; Ctrl+C stops it. The page
# must come over http: a browser does not let a page opened from a file fetch its .wasm.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
site="${DEMO_BUILD_ROOT:-$root/build}/web/site"
port="${1:-8021}"
[ -f "$site/index.html" ] || {
    echo "serve-web.sh: no site in $site: run scripts/build-web.sh first" >&2
    exit 1
}
echo "Open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)"
exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
