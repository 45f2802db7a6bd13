#!/usr/bin/env bash
# Sets up the machine, builds every preset and runs every test: host tests
# natively, win64 tests under Wine, the win32 file checks, the fuzz targets.
#   tools/test.sh              everything, once
#   tools/test.sh --stress N   builds win64 and runs its tests N times at twice
#                              the usual parallelism, then names every test that
#                              ever failed (logs in build/win64/stress-K.log)
#   tools/test.sh --repeat N [REGEX]
#                              builds win64 and runs its whole suite (or the
#                              tests matching REGEX) N times over, one test at a
#                              time (logs in build/win64/repeat-K.log)
# Neither gives a second chance. The last line says whether everything passed,
# whatever failed on the way.
set -euo pipefail
ZENDRAL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ZENDRAL_ROOT"
export ZENDRAL_WERROR=${ZENDRAL_WERROR:-ON}

usage="usage: tools/test.sh [--stress N | --repeat N [REGEX]]"
stress=0
repeat=0
regex=
case ${1:-} in
  --stress) stress=${2:?$usage}; shift 2 ;;
  --repeat) repeat=${2:?$usage}; regex=${3:-}; shift $(($# < 3 ? $# : 3)) ;;
  "") ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
[ $# -eq 0 ] || { echo "$usage" >&2; exit 2; }

# Tests write only into the build tree: what is outside it before the run is
# listed, and anything new there afterwards fails the run.
mkdir -p build
python3 tools/tree_writes.py snapshot . build/tree-before.txt
export PYTHONPYCACHEPREFIX="$ZENDRAL_ROOT/build/pycache"  # the tests' own Python modules
tree_check() {
  echo "== files the tests wrote outside the build tree:"
  if python3 tools/tree_writes.py check . build/tree-before.txt; then
    echo "  none"
  else
    rc=1
  fi
}

rc=1
closing() {
  if [ $rc -eq 0 ]; then echo "== all tests passed"; else echo "== some tests failed"; fi
}
trap closing EXIT

# Runs the win64 tests COUNT times with ctest's ARGS, logs in build/win64/KIND-K.log,
# then names every test that failed in any run.
runs() {
  local kind=$1 count=$2
  shift 2
  local logs=() log start status k
  for k in $(seq 1 "$count"); do
    log=build/win64/$kind-$k.log
    logs+=("$log")
    start=$(date +%s)
    status=0
    tools/wine-session.sh ctest --preset win64 "$@" >"$log" 2>&1 || status=$?
    echo "== $kind run $k of $count: $(($(date +%s) - start)) s, $(grep -c ' Test \+#' "$log") tests," \
         "$([ $status -eq 0 ] && echo "no failure" || echo "failures")"
  done
  echo "== tests that failed in any $kind run:"
  if python3 tools/ctest_summary.py "${logs[@]}"; then
    echo "  none"
    rc=0
  fi
  tree_check
}

if [ "$stress" != 0 ]; then
  tools/build.sh win64
  runs stress "$stress" -j 16  # twice the win64 test preset's 8
  exit $rc
fi
if [ "$repeat" != 0 ]; then
  tools/build.sh win64
  filter=()
  [ -n "$regex" ] && filter=(-R "$regex")
  runs repeat "$repeat" -j 1 "${filter[@]}"
  exit $rc
fi

tools/build.sh win32 win64 host fuzz
rc=0
echo "== test host";  ctest --preset host  || rc=1
echo "== test win32"; ctest --preset win32 || rc=1
echo "== test fuzz";  ctest --preset fuzz  || rc=1
# A test that fails on its first run gets a second; one that fails twice fails
# the run. One that needed the second run is flaky: it is named here with its
# cases, so that it is mended, not retried for ever.
echo "== test win64"
log=build/win64/ctest-output.log
tools/wine-session.sh ctest --preset win64 --repeat until-pass:2 2>&1 | tee "$log" || rc=1
if python3 tools/ctest_summary.py "$log" >"$log.failures"; then
  echo "== win64 tests that needed their second run: none"
else
  echo "=================================================================="
  echo "== win64 tests that failed on their first run (flaky ones passed"
  echo "== on the second; each is a fault to find):"
  cat "$log.failures"
  echo "=================================================================="
fi
tree_check
exit $rc
