#!/usr/bin/env bash
# headless-ends.sh BUILD-DIR SOURCE-DIR: a headless run ends with its program even when
# one of its services hangs. "scripts/run.sh --demo" without a display serves the
# program's screen to a browser; with its VNC server stopped (SIGSTOP: it cannot act on
# SIGTERM, as when x11vnc once hung in a futex wait), ending the program still ends
# run.sh, the served screen, the window manager, the VNC server, websockify and the
# logger simulator within 10 seconds, even on a loaded machine: there every pause of
# run.sh's and its services' lasts longer than asked (a round of checks once took a
# second, and the rounds were counted instead of the seconds).
# Uses the built tree: run.sh builds only what is missing.
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
for c in x11vnc websockify openbox xdotool xprop; do
  command -v "$c" >/dev/null || { echo "FAULT: $c is missing (scripts/setup.sh installs it)"; exit 1; }
done
tmp=$(mktemp -d)
runpid=""
descendants() { local c; for c in $(pgrep -P "$1"); do echo "$c"; descendants "$c"; done; }
cleanup() {
  if [ -n "$runpid" ] && kill -0 "$runpid" 2>/dev/null; then
    kill -KILL $(descendants "$runpid") "$runpid" 2>/dev/null; wait "$runpid" 2>/dev/null
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fails=0
fault() { echo "FAULT: $*"; fails=$((fails + 1)); }

# The loaded machine: each sleep of run.sh's lasts 0.4 s longer.
mkdir "$tmp/slow"
printf '#!/bin/sh\nexec %s "$@" 0.4\n' "$(command -v sleep)" >"$tmp/slow/sleep"
chmod +x "$tmp/slow/sleep"
run_env=("PATH=$tmp/slow:$PATH")
# Milliseconds on the clock, the decimal sign as the locale has it.
clock_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $((10#$t / 1000)); }

. "$src/tests/install/headless-demo.sh"
start_headless_demo
main=$(demo_main_window)
[ -n "$main" ] || { echo "FAULT: no window \"Dabrel - Demo\""; cat "$tmp/out"; exit 1; }
progpid=$(DISPLAY=$display xdotool getwindowpid "$main")

# Everything run.sh started, by name.
helpers=$(descendants "$runpid" | grep -vx "$progpid")
named() { local p; for p in $helpers; do [ "$(ps -o comm= -p "$p")" = "$1" ] && echo "$p"; done; }
vnc=$(named x11vnc)
for what in Xvfb openbox x11vnc websockify dabrel_loggersi; do
  [ -n "$(named "$what")" ] || fault "no $what among run.sh's processes: $(ps -o comm= -p "$(echo $helpers | tr ' ' ,)" | tr '\n' ' ')"
done
[ -n "$vnc" ] || { cat "$tmp/out"; exit 1; }
kill -STOP $vnc
start=$(clock_ms)
kill "$progpid"
# It once hung for minutes; waited for up to a minute, it must end within 10 s.
ended=0
for _ in $(seq 1 600); do kill -0 "$runpid" 2>/dev/null || { ended=1; break; }; sleep 0.1; done
took=$(( $(clock_ms) - start ))
if [ $ended -eq 1 ]; then
  wait "$runpid" 2>/dev/null; runpid=""
  echo "run.sh ended $took ms after the program was told to end"
  [ "$took" -lt 10000 ] || fault "run.sh took $took ms to end, more than 10 s"
else
  fault "run.sh did not end with the program while its VNC server was stopped"
fi
for p in $helpers; do
  case "$(ps -o stat= -p "$p" 2>/dev/null)" in
    ""|Z*) ;;
    *) fault "still running after the program ended: $(ps -o args= -p "$p")"; kill -KILL "$p" ;;
  esac
done
if [ $fails -eq 0 ]; then echo "ok"; else echo "run.sh said:"; cat "$tmp/out"; fi
[ $fails -eq 0 ]
