#!/usr/bin/env bash
# check_exports.sh OBJDUMP DLL NAME...
# The library exports every NAME under exactly that name (no decoration).
set -u
objdump=$1 dll=$2
shift 2
table=$("$objdump" -p "$dll" | awk '/\[Ordinal\/Name Pointer\] Table/ {on=1; next} on && NF == 0 {on=0} on {print $NF}')
rc=0
for name in "$@"; do
  if ! grep -qx -- "$name" <<<"$table"; then
    echo "FAIL $(basename "$dll") does not export $name; it exports: $(echo $table)"
    rc=1
  fi
done
[ $rc -eq 0 ] && echo "$(basename "$dll"): $(echo $table)"
exit $rc
