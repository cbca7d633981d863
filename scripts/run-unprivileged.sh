#!/usr/bin/env bash
# run-unprivileged.sh <test program> [args...]: runs a test program as an ordinary user
# (nobody) when started as root, for tests of missing permissions, which do not
# restrict root; otherwise runs it as it is. A test that skips fails the run.
# The clone and its build folder may lie where nobody may enter (/root, a folder of
# mode 0700): the program, the test peers (tools/peers, found through DABREL_PEER_DIR),
# the test fixtures (tests/, through DABREL_TEST_DATA_DIR) and dabrel beside the test
# program with its catalogs (through DABREL_PROGRAM) run from copies in a private folder
# that nobody can read.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prog=$1; shift
if [ "$(id -u)" != 0 ]; then
  exec "$prog" "$@"
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
cp "$prog" "$tmp/prog"
extra=()
if [ -x "$(dirname "$prog")/dabrel" ]; then
  mkdir "$tmp/bin"
  cp "$(dirname "$prog")/dabrel" "$tmp/bin/dabrel"
  [ -d "$(dirname "$prog")/res" ] && cp -r "$(dirname "$prog")/res" "$tmp/bin/res"
  chmod -R a+rX "$tmp/bin"
  extra=(DABREL_PROGRAM="$tmp/bin/dabrel")
fi
cp -r "$root/tools/peers" "$tmp/peers"
mkdir "$tmp/tests"
for d in "$root"/tests/*/data; do
  [ -d "$d" ] || continue
  rel=${d#"$root/tests/"}
  mkdir -p "$tmp/tests/$(dirname "$rel")"
  cp -r "$d" "$tmp/tests/$rel"
done
chmod -R a+rX "$tmp/peers" "$tmp/tests"
mkdir -m 1777 "$tmp/t"
rc=0
out=$(env "${extra[@]}" HOME="$tmp/t" TMPDIR="$tmp/t" DABREL_PEER_DIR="$tmp/peers" DABREL_TEST_DATA_DIR="$tmp/tests" \
      setpriv --reuid=65534 --regid=65534 --clear-groups "$tmp/prog" "$@" 2>&1) || rc=$?
printf '%s\n' "$out"
if [ "$rc" = 0 ] && printf '%s\n' "$out" | grep -q '^\[  SKIPPED \]'; then
  echo "run-unprivileged: a test skipped" >&2
  rc=1
fi
exit "$rc"
