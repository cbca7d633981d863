#!/usr/bin/env bash
# run.sh [--demo] [--no-view] [args...]: installs what is missing, builds the program
# and starts it. Without a display it runs on a private Xvfb display that is served to
# a browser: one line gives the address (127.0.0.1 only, with a password made for this
# run; --no-view leaves that out).
# --demo: starts it on a demonstration installation in build/demo (its own settings and
# data folder, never the user's) whose customer "Demo" has a simulated Stork logger on
# 127.0.0.1, so "Logger > Daten auslesen" works at once.
# DABREL_BUILD names the build folder (default: build), DABREL_DEMO_DIR the
# demonstration's folder (default: <build folder>/demo).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DABREL_BUILD:-$root/build}
demo=0
view=(--view)
while [ $# -gt 0 ]; do
  case "$1" in
    --demo) demo=1; shift ;;
    --no-view) view=(); shift ;;
    *) break ;;
  esac
done
"$root/scripts/setup.sh" --run
# Only what is started: the program (and the demonstration's tools), not the tests and
# benchmarks. The same build folder as scripts/test.sh, configured the same way, so
# neither invalidates the other's build.
targets=(dabrel)
if [ $demo -eq 1 ]; then targets+=(dabrel_loggersim dabrel_demodata); fi
# Configured once; the build reruns cmake itself when a CMakeLists.txt changed.
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
# The manual, so that F1 finds it (a few seconds a language).
if ninja -C "$build" -t targets all 2>/dev/null | grep '^manual:' >/dev/null; then targets+=(manual); fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
prog="$build/dabrel"
headless=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then headless=1; fi
if [ $demo -eq 0 ]; then
  if [ $headless -eq 1 ]; then exec "$root/scripts/run-headless.sh" "${view[@]}" "$prog" "$@"; fi
  exec "$prog" "$@"
fi
demodir=${DABREL_DEMO_DIR:-$build/demo}
mkdir -p "$demodir"
out="$demodir/loggersim.out"
: >"$out"
"$build/tools/dabrel_loggersim" "$root/tools/demodata/demo.scenario" >"$out" &
simpid=$!
# The simulator ends with the program: 5 seconds to end, then for sure.
. "$root/scripts/stop-processes.sh"
stop_sim() {
  stop_processes "$simpid"
  wait "$simpid" 2>/dev/null || true
}
trap stop_sim EXIT
for _ in $(seq 1 100); do grep -q '^READY' "$out" && break; sleep 0.1; done
read -r ready _pty port < <(grep '^READY' "$out" || true)
[ "${ready:-}" = READY ] || { echo "run: the logger simulator did not start" >&2; exit 1; }
cfg=$("$build/tools/dabrel_demodata" "$demodir" "$port")
echo "run: demonstration data in $demodir/data, logger simulator on 127.0.0.1:$port"
# Its own settings and data: the runner keeps these for the program.
export XDG_CONFIG_HOME="$cfg" HOME="$demodir/home"
mkdir -p "$HOME"
if [ $headless -eq 1 ]; then
  "$root/scripts/run-headless.sh" "${view[@]}" "$prog" "$@"
else
  "$prog" "$@"
fi
