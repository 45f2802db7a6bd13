#!/usr/bin/env bash
# Sets up the machine, builds everything and starts the program under Wine.
set -euo pipefail
ZENDRAL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ZENDRAL_ROOT"
tools/build.sh win32 win64 host
bin="$ZENDRAL_ROOT/build/win64/bin"
echo "== zendral.exe"
set +e
tools/wine-session.sh tools/wine-run.sh "$bin/zendral.exe" "$@"
rc=$?
set -e
echo "zendral.exe exited with $rc"
[ -f "$bin/CZQZendrallog.txt" ] && { echo "== $bin/CZQZendrallog.txt"; cat "$bin/CZQZendrallog.txt"; }
exit 0
