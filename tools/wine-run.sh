#!/usr/bin/env bash
# The cross-compiling emulator of the win64 build: runs one Windows program
# under Wine with ANSI code page 936. Outside a session it brings one up.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ -z "${ZENDRAL_WINE_SESSION:-}" ]; then
  exec "$here/wine-session.sh" "$here/wine-run.sh" "$@"
fi
exec env LC_ALL=zh_CN.UTF-8 "${WINE:-/usr/lib/wine/wine64}" "$@"
