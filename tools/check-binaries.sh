#!/usr/bin/env bash
# check-binaries.sh "PE32 executable" "Intel 80386" OBJDUMP FILE...
# Each file must be of the given kind and import no MinGW runtime DLL.
set -u
kind=$1 machine=$2 objdump=$3
shift 3
rc=0
for f in "$@"; do
  desc=$(file -b "$f")
  case "$desc" in
    "$kind"*"$machine"*) ;;
    *) echo "FAIL $f: $desc (want $kind, $machine)"; rc=1 ;;
  esac
  bad=$("$objdump" -p "$f" | awk '/DLL Name:/ {print $3}' | grep -i -E '^(libgcc|libstdc|libwinpthread|libgomp|libssp)' || true)
  if [ -n "$bad" ]; then echo "FAIL $f imports $bad"; rc=1; fi
  echo "$(basename "$f"): $desc"
done
exit $rc
