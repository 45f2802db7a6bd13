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
# Under Wine a test can fail once for reasons outside it (the X server, the
# wineserver under load); a test that passes on its second run is reported as
# flaky below, one that fails twice fails the run.
echo "== test win64"
log=build/win64/ctest-output.log
tools/wine-session.sh ctest --preset win64 --repeat until-pass:2 2>&1 | tee "$log"
[ "${PIPESTATUS[0]}" -eq 0 ] || rc=1
flaky=$(grep -E '\*\*\*(Failed|Timeout|Exception)|\(Failed\)' "$log" | sed -E 's/^ *//' | sort -u || true)
if [ -n "$flaky" ]; then
  echo "== win64 tests that failed on a first run:"
  echo "$flaky"
fi
[ $rc -eq 0 ] && echo "== all tests passed" || echo "== some tests failed"
exit $rc
