#!/usr/bin/env bash
# run.sh [args...]: installs what is missing, builds and starts the program
# (on a private Xvfb display when there is none).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
prog="$root/build/dabrel"
if [ ! -x "$prog" ]; then
  echo "run: the program is not built yet; the libraries and tests are (see README)." >&2
  exit 0
fi
if [ -z "${DISPLAY:-}" ]; then exec "$root/scripts/run-headless.sh" "$prog" "$@"; fi
exec "$prog" "$@"
