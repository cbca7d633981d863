#!/usr/bin/env bash
# run.sh [--demo] [args...]: installs what is missing, builds the program and starts it
# (on a private Xvfb display when there is none).
# --demo: starts it on a demonstration installation in build/demo (its own settings and
# data folder, never the user's) whose customer "Demo" has a simulated Stork logger on
# 127.0.0.1, so "Logger > Daten auslesen" works at once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
demo=0
if [ "${1:-}" = "--demo" ]; then demo=1; shift; fi
"$root/scripts/setup.sh"
# Only what is started: the program (and the demonstration's tools), not the tests and
# benchmarks. The same build folder as scripts/test.sh, configured the same way, so
# neither invalidates the other's build.
targets=(dabrel)
if [ $demo -eq 1 ]; then targets+=(dabrel_loggersim dabrel_demodata); fi
cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
# The manual, so that F1 finds it (a few seconds a language).
if ninja -C "$root/build" -t targets all 2>/dev/null | grep -q '^manual:'; then targets+=(manual); fi
cmake --build "$root/build" -j"$(nproc)" --target "${targets[@]}"
prog="$root/build/dabrel"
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
