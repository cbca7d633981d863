#!/bin/bash
# run-headless.sh <command> [args...]: runs a command on its own private Xvfb display.
# Safe in parallel: Xvfb picks a free display itself (-displayfd). gtest discovery
# (--gtest_list_tests) needs no display and runs directly.
set -u
for a in "$@"; do
  if [ "$a" = "--gtest_list_tests" ]; then exec "$@"; fi
done
tmp=$(mktemp -d)
xpid=""; cpid=""
cleanup() { [ -n "$cpid" ] && kill "$cpid" 2>/dev/null; [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; wait 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT
trap 'exit 143' TERM INT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xpid=$!
for _ in $(seq 1 200); do [ -s "$tmp/display" ] && break; sleep 0.05; done
if [ ! -s "$tmp/display" ]; then echo "Xvfb did not start:" >&2; cat "$tmp/xvfb.log" >&2; exit 125; fi
DISPLAY=":$(head -n1 "$tmp/display")"; export DISPLAY
export NO_AT_BRIDGE=1
# A private GTK configuration: a generous double-click time, so simulated
# double-clicks still count as one on a loaded machine.
mkdir -p "$tmp/config/gtk-3.0"
printf '[Settings]\ngtk-double-click-time=3000\n' > "$tmp/config/gtk-3.0/settings.ini"
export XDG_CONFIG_HOME="$tmp/config"
"$@" &
cpid=$!
wait "$cpid"; rc=$?
cpid=""
exit $rc
