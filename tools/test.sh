#!/usr/bin/env bash
# Sets up the machine, builds every preset and runs every test: host tests
# natively, win64 tests under Wine, the win32 file checks, the fuzz targets.
set -euo pipefail
ZENDRAL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ZENDRAL_ROOT"
export ZENDRAL_WERROR=${ZENDRAL_WERROR:-ON}
tools/build.sh win32 win64 host fuzz
rc=0
echo "== test host";  ctest --preset host  || rc=1
echo "== test win32"; ctest --preset win32 || rc=1
echo "== test fuzz";  ctest --preset fuzz  || rc=1
echo "== test win64"; tools/wine-session.sh ctest --preset win64 || rc=1
[ $rc -eq 0 ] && echo "== all tests passed" || echo "== some tests failed"
exit $rc
