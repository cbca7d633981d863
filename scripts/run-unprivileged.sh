#!/usr/bin/env bash
# run-unprivileged.sh <test program> [args...]: runs a test program as an ordinary user
# (nobody) when started as root, for tests of missing permissions, which do not
# restrict root; otherwise runs it as it is. A test that skips fails the run.
set -euo pipefail
prog=$1; shift
if [ "$(id -u)" != 0 ]; then
  exec "$prog" "$@"
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
# The build folder may lie where nobody may enter (/root): run a copy.
cp "$prog" "$tmp/prog"
mkdir -m 1777 "$tmp/t"
rc=0
out=$(HOME="$tmp/t" TMPDIR="$tmp/t" setpriv --reuid=65534 --regid=65534 --clear-groups \
      "$tmp/prog" "$@" 2>&1) || rc=$?
printf '%s\n' "$out"
if [ "$rc" = 0 ] && printf '%s\n' "$out" | grep -q '^\[  SKIPPED \]'; then
  echo "run-unprivileged: a test skipped" >&2
  rc=1
fi
exit "$rc"
