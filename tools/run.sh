#!/usr/bin/env bash
# Builds the program, lays out the sample installation and plays one game
# under Wine: the practice server on a free loopback port, the fake lobby, and
# zendral.exe at seat 0 with the lobby's launch values.
#   tools/run.sh [--games N] [--no-build] [--verbose]
# It builds only what the run needs (the program, its libraries, the sample
# installation, the fake lobby and the practice server's rules probe), never
# the tests. With DISPLAY set the window shows there and the player plays (the
# server waits for the seat); without one everything runs on a private Xvfb,
# the server plays the seat too (trust play) and screenshots of the table go
# to build/run/. The run ends with the game, when the window closes, or after
# ZENDRAL_RUN_SECONDS (default 600, an hour when you play). When the server
# has ended the game the program leaves by itself and the run waits for it.
# The console shows a line a step; the build's output, the server's and the
# program's lines (Wine's among them) go to build/run/, --verbose shows them.
set -euo pipefail
ZENDRAL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ZENDRAL_ROOT"
games=1
build=1
verbose=()
while [ $# -gt 0 ]; do
  case $1 in
    --games) games=$2; shift 2 ;;
    --no-build) build=0; shift ;;
    --verbose) verbose=(--verbose); shift ;;
    *) echo "usage: tools/run.sh [--games N] [--no-build] [--verbose]" >&2; exit 2 ;;
  esac
done
out=build/run
mkdir -p "$out"
# Each step's line gives the seconds since the start.
export ZENDRAL_RUN_STARTED=${ZENDRAL_RUN_STARTED:-$(date +%s.%N)}
say() { printf 'run: %3d s  %s\n' $(($(date +%s) - ${ZENDRAL_RUN_STARTED%.*})) "$*"; }
play=0
if [ -n "${DISPLAY:-}" ] && [ -z "${ZENDRAL_RUN_HEADLESS:-}" ]; then play=1; fi

build_run() {
  # A person at the display hears the game: the set-up adds Wine's media plugins.
  ZENDRAL_SETUP_PLAY=$play source tools/setup.sh
  [ -f build/win64/build.ninja ] || cmake --preset win64
  # The sample target depends on the program, its libraries and the artwork.
  cmake --build --preset win64 --target sample fake_lobby rules_probe
}
if [ $build = 1 ]; then
  say "setting up and building the program (output in $out/build.log)"
  if ! (build_run) >"$out/build.log" 2>&1; then
    tail -n 30 "$out/build.log"
    say "the build failed: $out/build.log"
    exit 1
  fi
  say "built; the sample installation is in build/win64/sample"
fi
sample="$ZENDRAL_ROOT/build/win64/sample"
if [ ! -f "$sample/registry.reg" ]; then
  say "laying out the sample installation in build/win64/sample"
  tools/sample-install.sh build/win64/bin "$sample" >/dev/null
fi
# The practice server's seats ask the rules probe; the Windows one when there
# is no native build.
[ -x build/host/bin/rules_probe ] || export ZQ_RULES_PROBE="$ZENDRAL_ROOT/build/win64/bin/rules_probe.exe"

# The run has a Wine prefix of its own: the tests' prefix stays as they left it.
export ZENDRAL_WINEPREFIX=${ZENDRAL_WINEPREFIX:-$ZENDRAL_ROOT/$out/wineprefix}
driver=(python3 tools/run_game.py --sample "$sample" --out "$out" --games "$games" --controls
        "${verbose[@]}")
if [ $play = 1 ]; then
  export WINEPREFIX=$ZENDRAL_WINEPREFIX
  export WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
  export ZENDRAL_WINE_SESSION=1
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    say "creating the Wine prefix $out/wineprefix"
    tools/wine-run.sh wineboot -i >/dev/null 2>&1 || true
  fi
  # A person's display has a window manager and a sound device: undo what a
  # headless run of this prefix set.
  tools/wine-run.sh reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1 || true
  tools/wine-run.sh reg delete 'HKCU\Software\Wine\Drivers' /v Audio /f >/dev/null 2>&1 || true
  exec "${driver[@]}" --play --seconds "${ZENDRAL_RUN_SECONDS:-3600}"
fi
exec tools/wine-session.sh "${driver[@]}" --seconds "${ZENDRAL_RUN_SECONDS:-600}"
