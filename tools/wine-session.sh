#!/usr/bin/env bash
# Runs one command inside a Wine test environment and tears it down after:
# a private Xvfb display, the build tree's own WINEPREFIX (created once, reused),
# a persistent wineserver for fast test starts, code page 936.
#   tools/wine-session.sh COMMAND [ARGS...]
set -euo pipefail

ZENDRAL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ -n "${ZENDRAL_WINE_SESSION:-}" ]; then
  exec "$@"
fi

export WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}
export WINEPREFIX=${ZENDRAL_WINEPREFIX:-$ZENDRAL_ROOT/build/win64/wineprefix}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No debugger for a test program that crashes: it ends at once and fails,
# instead of waiting in the debugger until its test's time-out.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
mkdir -p "$(dirname "$WINEPREFIX")"
# One session at a time on a prefix: a session's end stops the prefix's wineserver.
exec 9>"$WINEPREFIX.lock"
if ! flock -n 9; then
  echo "wine-session: waiting for the other session on $WINEPREFIX" >&2
  flock 9
fi

xvfb_pid=
hold=
cleanup() {
  if [ -n "$hold" ]; then exec 8>&-; rm -f "$hold" "$hold_out"; fi
  "$WINESERVER" -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" >/dev/null 2>&1 || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -f "${fdfile:-}"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display itself and reports it on the descriptor we give it.
fdfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -nolisten unix 3>"$fdfile" >/dev/null 2>&1 9>&- &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$fdfile" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "wine-session: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$fdfile" ] || { echo "wine-session: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$fdfile")"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "wine-session: creating $WINEPREFIX"
  env LC_ALL=zh_CN.UTF-8 "$WINE" wineboot -i >/dev/null 2>&1 || true
  "$WINESERVER" -w
fi
"$WINESERVER" -p 9>&-
env LC_ALL=zh_CN.UTF-8 "$WINE" cmd /c exit >/dev/null 2>&1 || true
# The display has no window manager, and Wine would wait 2 s for one each time
# it hides a captioned window; windows it does not hand to a manager need none.
if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
  env LC_ALL=zh_CN.UTF-8 "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
fi
# Nothing plays on a private display: no audio driver, so none probes for a
# sound card (programs get no device, as on a machine without one).
if ! grep -q '"Audio"=""' "$WINEPREFIX/user.reg" 2>/dev/null; then
  env LC_ALL=zh_CN.UTF-8 "$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d "" /f >/dev/null 2>&1 || true
fi

# Wine closes the desktop a second after the last program on it ends, and a
# program starting within that second loses its windows with the desktop: a
# console that waits on its input for the whole session keeps the desktop up
# between one test's programs and the next's.
# The console starts in the background and, on a busy machine, may come up
# after the command's first programs: the session goes on once it answers.
hold=$(mktemp -u)
hold_out=$(mktemp)
mkfifo "$hold"
env LC_ALL=zh_CN.UTF-8 "$WINE" cmd <"$hold" >"$hold_out" 2>&1 9>&- &
hold_pid=$!
exec 8>"$hold"
echo "echo zq-session-desktop-held" >&8
for _ in $(seq 1 600); do
  grep -q "zq-session-desktop-held" "$hold_out" && break
  sleep 0.05
done
grep -q "zq-session-desktop-held" "$hold_out" ||
  echo "wine-session: the console that keeps the desktop up did not answer in 30 s" >&2

export ZENDRAL_WINE_SESSION=1
set +e
"$@" 8>&-
rc=$?
set -e
# Without it the desktop may have gone between two programs: said, to be read
# beside a failure.
kill -0 "$hold_pid" 2>/dev/null ||
  echo "wine-session: the console that keeps the desktop up ended before the command" >&2
exit $rc
