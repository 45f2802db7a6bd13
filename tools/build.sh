#!/usr/bin/env bash
# Configures and builds the given presets (default: all of them).
#   tools/build.sh [win32] [win64] [host] [fuzz] [bench]
set -euo pipefail
ZENDRAL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ZENDRAL_ROOT"
source tools/setup.sh
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(win32 win64 host fuzz)
for p in "${presets[@]}"; do
  echo "== build $p"
  extra=()
  [ -n "${ZENDRAL_WERROR:-}" ] && extra+=(-DZENDRAL_WERROR="$ZENDRAL_WERROR")
  cmake --preset "$p" "${extra[@]}" >/dev/null
  cmake --build --preset "$p"
done
