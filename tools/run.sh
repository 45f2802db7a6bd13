#!/usr/bin/env bash
# Builds the program, lays out the sample installation and plays one game
# under Wine: the practice server on a free loopback port, the fake lobby, and
# zendral.exe at seat 0 with the lobby's launch values.
#   tools/run.sh [--games N] [--no-build]
# With DISPLAY set the window shows there and the player plays (the server
# waits for the seat); without one everything runs on a private Xvfb, the
# server plays the seat too (trust play) and screenshots of the table go to
# build/run/. The run ends with the game, when the window closes, or after
# ZENDRAL_RUN_SECONDS (default 240). When the server has ended the game the
# program leaves by itself and the run waits for it.
set -euo pipefail
ZENDRAL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ZENDRAL_ROOT"
games=1
build=1
while [ $# -gt 0 ]; do
  case $1 in
    --games) games=$2; shift 2 ;;
    --no-build) build=0; shift ;;
    *) echo "usage: tools/run.sh [--games N] [--no-build]" >&2; exit 2 ;;
  esac
done
# The build lays out the sample installation too (its "sample" target).
[ $build = 1 ] && tools/build.sh win64 host
sample="$ZENDRAL_ROOT/build/win64/sample"
[ -f "$sample/registry.reg" ] || tools/sample-install.sh build/win64/bin "$sample"
mkdir -p build/run
driver=(python3 tools/run_game.py --sample "$sample" --out build/run --games "$games" --controls
        --seconds "${ZENDRAL_RUN_SECONDS:-240}")
if [ -n "${DISPLAY:-}" ] && [ -z "${ZENDRAL_RUN_HEADLESS:-}" ]; then
  # The user's display and the build tree's prefix (the tests create it).
  export WINEPREFIX=${ZENDRAL_WINEPREFIX:-$ZENDRAL_ROOT/build/win64/wineprefix}
  export WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
  export ZENDRAL_WINE_SESSION=1
  exec "${driver[@]}" --play
fi
exec tools/wine-session.sh "${driver[@]}"
