#!/usr/bin/env bash
# Waits until no other package installation holds the package manager's locks,
# saying once that it waits, for at most ZENDRAL_APT_WAIT_SECONDS (default 900).
#   tools/apt-wait.sh [LOCK_FILE...]
# Exit 0 when the locks are free, 1 when the bound ran out (naming the holder),
# 2 when a lock cannot be probed: dpkg's and apt's locks are open to root only,
# so set-up runs this with the privileges the installation itself will have.
# The default locks are dpkg's and apt's own; tests pass files of their own.
set -euo pipefail

locks=("$@")
if [ ${#locks[@]} -eq 0 ]; then
  locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
         /var/cache/apt/archives/lock)
fi
bound=${ZENDRAL_APT_WAIT_SECONDS:-900}

# dpkg and apt hold fcntl locks: a free lock is one we could take ourselves.
# Prints the first held lock with its holder's process id, nothing when all are
# free; exits 2 naming a lock it may not open (that one could be held).
held() {
  python3 - "${locks[@]}" <<'EOF'
import errno, fcntl, os, struct, sys
for path in sys.argv[1:]:
    try:
        fd = os.open(path, os.O_RDONLY)
    except OSError as e:
        if e.errno == errno.ENOENT:
            continue  # no such lock: nobody holds it
        print("%s (%s)" % (path, e.strerror))
        sys.exit(2)
    try:
        probe = struct.pack("hhqqi", fcntl.F_WRLCK, 0, 0, 0, 0)
        got = fcntl.fcntl(fd, fcntl.F_GETLK, probe)
        kind, _, _, _, pid = struct.unpack("hhqqi", got)
        if kind != fcntl.F_UNLCK:
            print("%s (process %d)" % (path, pid))
            break
    finally:
        os.close(fd)
EOF
}

start=$(date +%s)
said=0
while :; do
  status=0
  holder=$(held) || status=$?
  if [ $status -ne 0 ]; then
    echo "setup: cannot tell whether another installation holds the package manager: cannot open $holder" >&2
    exit 2
  fi
  [ -n "$holder" ] || break
  waited=$(($(date +%s) - start))
  if [ "$waited" -ge "$bound" ]; then
    echo "setup: the package manager is still busy after ${bound} s: $holder holds its lock" >&2
    exit 1
  fi
  if [ $said -eq 0 ]; then
    echo "setup: waiting for another package installation to finish: $holder holds its lock (at most ${bound} s)"
    said=1
  fi
  sleep 1
done
if [ $said -eq 1 ]; then
  echo "setup: the package manager is free after $(($(date +%s) - start)) s"
fi
