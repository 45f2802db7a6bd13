#!/usr/bin/env bash
# Sets up the machine, builds every preset and runs every test: host tests
# natively, win64 tests under Wine, the win32 file checks, the fuzz targets.
#   tools/test.sh              everything, once
#   tools/test.sh --stress N   builds win64 and runs its tests N times at twice
#                              the usual parallelism, then names every test that
#                              ever failed (logs in build/win64/stress-K.log)
# The last line says whether everything passed, whatever failed on the way.
set -euo pipefail
ZENDRAL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ZENDRAL_ROOT"
export ZENDRAL_WERROR=${ZENDRAL_WERROR:-ON}

stress=0
case ${1:-} in
  --stress) stress=${2:?usage: tools/test.sh [--stress N]}; shift 2 ;;
  "") ;;
  *) echo "usage: tools/test.sh [--stress N]" >&2; exit 2 ;;
esac

rc=1
closing() {
  if [ $rc -eq 0 ]; then echo "== all tests passed"; else echo "== some tests failed"; fi
}
trap closing EXIT

if [ "$stress" != 0 ]; then
  tools/build.sh win64
  jobs=16  # twice the win64 test preset's 8
  logs=()
  for k in $(seq 1 "$stress"); do
    log=build/win64/stress-$k.log
    logs+=("$log")
    start=$(date +%s)
    status=0
    tools/wine-session.sh ctest --preset win64 -j "$jobs" >"$log" 2>&1 || status=$?
    echo "== stress run $k of $stress: $(($(date +%s) - start)) s, $(grep -c ' Test \+#' "$log") tests," \
         "$([ $status -eq 0 ] && echo "no failure" || echo "failures")"
  done
  echo "== tests that failed in any stress run:"
  if python3 tools/ctest_summary.py "${logs[@]}"; then
    echo "  none"
    rc=0
  fi
  exit $rc
fi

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
tools/wine-session.sh ctest --preset win64 --repeat until-pass:2 2>&1 | tee "$log" || rc=1
if ! python3 tools/ctest_summary.py "$log" >"$log.failures"; then
  echo "== win64 tests that failed on a first run:"
  cat "$log.failures"
fi
exit $rc
