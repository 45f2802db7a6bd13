#!/usr/bin/env bash
# Installs everything the build and the tests need, from Debian packages.
# Idempotent: when all is in place it only checks and returns in seconds.
# Prints nothing but progress; sourcing it exports ZENDRAL_JSONCPP_DIR.
set -euo pipefail

ZENDRAL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZENDRAL_CACHE=${ZENDRAL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zendral}

packages=(
  cmake ninja-build g++ gcc file python3 dpkg-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64
  libz-mingw-w64-dev zlib1g-dev libstb-dev
  wine64 xvfb xauth fonts-wqy-microhei fonts-dejavu-core
  googletest libbenchmark-dev clang libclang-rt-14-dev
  imagemagick sox
  microsocks dante-server tinyproxy
  locales
)
# ZENDRAL_SETUP_PLAY=1 (tools/run.sh at a display): what the 64-bit Wine needs
# to play the program's sounds and MP3 music to a person.
if [ "${ZENDRAL_SETUP_PLAY:-0}" = 1 ]; then
  packages+=(gstreamer1.0-plugins-base gstreamer1.0-plugins-good)
fi

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  st=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$st" = "install ok installed" ] || missing+=("$p")
done

# JsonCpp is built for MinGW from its Debian source package: source entries are
# derived from the machine's own apt sources (tools/apt-sources.sh).
need_update=0
src_rc=0
"$ZENDRAL_ROOT/tools/apt-sources.sh" || src_rc=$?
case $src_rc in
  0) ;;
  2) need_update=1 ;;
  *) exit 1 ;;
esac

jsoncpp_dir="$ZENDRAL_CACHE/jsoncpp"
if [ ${#missing[@]} -gt 0 ] || [ ! -f "$jsoncpp_dir/.ready" ]; then
  need_update=1
fi

# Another installation may hold the package manager (an unattended upgrade, a
# second set-up): wait for it, then let apt wait too should it start again.
apt_get=("${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900)
# The locks are probed as apt will meet them: with its privileges.
apt_wait=("${SUDO[@]}" env ZENDRAL_APT_WAIT_SECONDS="${ZENDRAL_APT_WAIT_SECONDS:-900}"
          "$ZENDRAL_ROOT/tools/apt-wait.sh")
if [ $need_update -eq 1 ] || [ ${#missing[@]} -gt 0 ]; then
  "${apt_wait[@]}"
fi
if [ $need_update -eq 1 ]; then
  echo "setup: apt-get update"
  "${apt_get[@]}" update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The proxy daemons come with system services we do not want running: tests
# start their own instances on loopback ports.
for svc in danted tinyproxy; do
  if command -v systemctl >/dev/null 2>&1 && systemctl is-active --quiet "$svc" 2>/dev/null; then
    "${SUDO[@]}" systemctl stop "$svc" || true
  fi
done

# Wine runs with the Chinese UTF-8 locale (tools/wine-run.sh): without it Wine
# cannot map file names such as "sound\男" to the Unix side.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
  echo "setup: generating the zh_CN.UTF-8 locale"
  "${SUDO[@]}" localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi

if [ ! -f "$jsoncpp_dir/.ready" ]; then
  echo "setup: fetching the JsonCpp source package"
  rm -rf "$jsoncpp_dir" "$jsoncpp_dir.tmp"
  mkdir -p "$jsoncpp_dir.tmp"
  (cd "$jsoncpp_dir.tmp" && apt-get source -qq libjsoncpp-dev >/dev/null 2>&1)
  src=$(find "$jsoncpp_dir.tmp" -maxdepth 1 -mindepth 1 -type d -name 'libjsoncpp-*' | head -n 1)
  [ -n "$src" ] && [ -f "$src/src/lib_json/json_reader.cpp" ] || { echo "setup: JsonCpp source not found" >&2; exit 1; }
  mv "$src" "$jsoncpp_dir"
  rm -rf "$jsoncpp_dir.tmp"
  touch "$jsoncpp_dir/.ready"
fi

export ZENDRAL_JSONCPP_DIR="$jsoncpp_dir"
