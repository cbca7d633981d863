#!/usr/bin/env bash
# run.sh [--demo] [args...]: installs what is missing, builds and starts the program
# (on a private Xvfb display when there is none).
# --demo: starts it on a demonstration installation in build/demo (its own settings and
# data folder, never the user's) whose customer "Demo" has a simulated Stork logger on
# 127.0.0.1, so "Logger > Daten auslesen" works at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
demo=0
if [ "${1:-}" = "--demo" ]; then demo=1; shift; fi
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
prog="$root/build/dabrel"
if [ ! -x "$prog" ]; then
  echo "run: the program is not built yet; the libraries and tests are (see README)." >&2
  exit 0
fi
launch() {
  if [ -z "${DISPLAY:-}" ]; then "$root/scripts/run-headless.sh" "$prog" "$@"; else "$prog" "$@"; fi
}
if [ $demo -eq 0 ]; then
  if [ -z "${DISPLAY:-}" ]; then exec "$root/scripts/run-headless.sh" "$prog" "$@"; fi
  exec "$prog" "$@"
fi
demodir="$root/build/demo"
mkdir -p "$demodir"
out="$demodir/loggersim.out"
: >"$out"
"$root/build/tools/dabrel_loggersim" "$root/tools/demodata/demo.scenario" >"$out" &
simpid=$!
trap 'kill $simpid 2>/dev/null' EXIT
for _ in $(seq 1 100); do grep -q '^READY' "$out" && break; sleep 0.1; done
read -r ready _pty port < <(grep '^READY' "$out" || true)
[ "${ready:-}" = READY ] || { echo "run: the logger simulator did not start" >&2; exit 1; }
cfg=$("$root/build/tools/dabrel_demodata" "$demodir" "$port")
echo "run: demonstration data in $demodir/data, logger simulator on 127.0.0.1:$port"
XDG_CONFIG_HOME="$cfg" HOME="$demodir/home" launch "$@"
