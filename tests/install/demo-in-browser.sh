#!/usr/bin/env bash
# demo-in-browser.sh BUILD-DIR SOURCE-DIR: "scripts/run.sh --demo" without a display opens
# the demonstration's customer on its private screen and prints one address; a real
# headless browser at that address shows the program (its screenshot holds the same
# pixels as the screen), and without the password it shows none of it. The served screen
# is the main window's size, and the dialogs open over the main window. The address
# listens on 127.0.0.1 only, the password is on no command line, and when the program
# ends, its screen, the VNC server, websockify and the logger simulator end too.
# Uses the built tree: run.sh builds only what is missing.
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
for c in chromium x11vnc websockify xdotool import; do
  command -v "$c" >/dev/null || { echo "FAULT: $c is missing (scripts/setup.sh installs it)"; exit 1; }
done
tmp=$(mktemp -d)
runpid=""
fails=0
fault() { echo "FAULT: $*"; fails=$((fails + 1)); }
descendants() { local c; for c in $(pgrep -P "$1"); do echo "$c"; descendants "$c"; done; }
cleanup() {
  if [ -n "$runpid" ] && kill -0 "$runpid" 2>/dev/null; then
    kill $(descendants "$runpid") "$runpid" 2>/dev/null; wait "$runpid" 2>/dev/null
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

env -u DISPLAY -u WAYLAND_DISPLAY DABREL_BUILD="$build" DABREL_DEMO_DIR="$tmp/demo" \
  DABREL_HEADLESS_INFO="$tmp/info" "$src/scripts/run.sh" --demo >"$tmp/out" 2>&1 &
runpid=$!
# run.sh checks the packages and the build first.
for _ in $(seq 1 1800); do
  grep -q '^URL=' "$tmp/info" 2>/dev/null && break
  kill -0 "$runpid" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q '^URL=' "$tmp/info" 2>/dev/null; then
  echo "FAULT: run.sh printed no address:"; cat "$tmp/out"; exit 1
fi
display=$(sed -n 's/^DISPLAY=//p' "$tmp/info")
url=$(sed -n 's/^URL=//p' "$tmp/info")
echo "address: $url"
# One line gives the address to open, and it is this one.
[ "$(grep -c 'http://' "$tmp/out")" -eq 1 ] || fault "not one line with an address: $(cat "$tmp/out")"
grep -qF "$url" "$tmp/out" || fault "the printed address is not the served one"
case "$url" in
  http://127.0.0.1:*/vnc.html\?autoconnect=1*\&password=?*) ;;
  *) fault "unexpected address $url" ;;
esac
port=${url#http://127.0.0.1:}; port=${port%%/*}
pw=${url##*password=}; pw=${pw%%&*}

# The program's window on the private screen, on the demonstration's customer.
# Generous waits: a sanitizer build on a loaded machine starts slowly.
main=""
for _ in $(seq 1 1800); do
  main=$(DISPLAY=$display xdotool search --onlyvisible --name '^Dabrel - Demo$' 2>/dev/null | head -n 1)
  [ -n "$main" ] && break; sleep 0.1
done
if [ -z "$main" ]; then
  fault "no window \"Dabrel - Demo\" on $display:"
  for w in $(DISPLAY=$display xdotool search --onlyvisible --name . 2>/dev/null); do
    DISPLAY=$display xdotool getwindowname "$w"
  done
  exit 1
fi
progpid=$(DISPLAY=$display xdotool getwindowpid "$main")

# Served on the loopback address alone (the web port, and nothing else that run.sh
# started listens beyond it), and the password on no command line.
porthex=$(printf '%04X' "$port")
listen=$(awk -v p=":$porthex" '$4 == "0A" && substr($2, length($2) - 4) == p { print $2 }' \
         /proc/net/tcp /proc/net/tcp6)
[ "$listen" = "0100007F:$porthex" ] || fault "port $port listens on '$listen', not 127.0.0.1 alone"
inodes=$(for p in $(descendants "$runpid"); do ls -l "/proc/$p/fd" 2>/dev/null; done |
         sed -n 's/.*socket:\[\([0-9]*\)\]$/\1/p' | sort -u | tr '\n' ' ')
wide=$(awk -v ino=" $inodes" '$4 == "0A" && index(ino, " " $10 " ") &&
                             $2 !~ /^0100007F:/ && $2 !~ /^0{24}01000000:/ { print $2 }' /proc/net/tcp /proc/net/tcp6)
[ -z "$wide" ] || fault "run.sh's programs listen beyond the loopback address: $wide"
if pgrep -af -- "$pw" >/dev/null; then fault "the password is on a command line: $(pgrep -af -- "$pw")"; fi

eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$main")"
mainw=$WIDTH; mainh=$HEIGHT
# The main window fills the served screen: nothing around it to look at, and with no
# window manager nothing to move.
served=$(DISPLAY=$display xdotool getdisplaygeometry | tr ' ' x)
[ "$served" = "${WIDTH}x${HEIGHT}" ] && [ "$X" -eq 0 ] && [ "$Y" -eq 0 ] ||
  fault "the main window ${WIDTH}x${HEIGHT}+$X+$Y does not fill the served screen $served"
# The browser at the address, as large as the screen, with noVNC's control bar (left)
# and notices (top) aside, must show the program's window as the screen has it.
x0=80; y0=50
region="$((WIDTH - x0 - 10))x$((HEIGHT - y0 - 10))+$((X + x0))+$((Y + y0))"
shot="$build/demo-in-browser.png"
if shown=$(python3 "$src/tests/install/browser-shot.py" "$url" "$shot" --like "$display" --region "$region" \
           --viewport "$served"); then
  echo "browser: $shown% of the window differ from the screen ($shot)"
else
  fault "the browser does not show the program's window ($shown% differ, $shot)"
fi
# Without the password noVNC asks for it and shows nothing of the screen.
hidden=$(python3 "$src/tests/install/browser-shot.py" "${url%%&password=*}" "$tmp/nopw.png" --like "$display" \
         --region "$region" --viewport "$served" --until-js "!!document.querySelector('#noVNC_credentials_dlg.noVNC_open')" --once) ||
  fault "noVNC did not ask for the password"
echo "without the password: $hidden% differ"
[ "${hidden%.*}" -ge 50 ] || fault "the program is shown without the password"

# Dialogs open over the main window, within the screen: the setup wizard, the basic
# settings, the customers' list and, last (it stays open), the read-out.
x() { DISPLAY=$display xdotool "$@"; }
top_window() { { x search --onlyvisible --pid "$progpid" 2>/dev/null || true; } | tail -n 1; }
menu() { # $1: menu index from the left, $2: item index from the top (separators skipped)
  local i
  x windowfocus --sync "$main"; x key F10; sleep 0.3
  for i in $(seq 1 "$1"); do x key Right; sleep 0.2; done
  for i in $(seq 1 "$2"); do x key Down; sleep 0.2; done
  x key Return
}
dialog() { # $1 name, $2 $3 menu, $4 the key that closes it (none: left open)
  local w="" i
  menu "$2" "$3"
  for i in $(seq 1 300); do w=$(top_window); [ -n "$w" ] && [ "$w" != "$main" ] && break; w=""; sleep 0.1; done
  if [ -z "$w" ]; then fault "$1 did not open"; return; fi
  sleep 0.5
  eval "$(x getwindowgeometry --shell "$w")"
  echo "$1: ${WIDTH}x${HEIGHT}+$X+$Y"
  [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$mainw" ] && [ $((Y + HEIGHT)) -le "$mainh" ] ||
    fault "$1 (${WIDTH}x${HEIGHT}+$X+$Y) is not within the main window ${mainw}x${mainh}"
  if [ -n "${4:-}" ]; then
    x windowfocus --sync "$w"; x key "$4"
    for i in $(seq 1 100); do [ "$(top_window)" = "$main" ] && return; sleep 0.1; done
    fault "$1 did not close with $4"
  fi
}
dialog "Setup" 0 4 Escape
dialog "Grundeinstellungen" 2 2 Escape
dialog "Kunden verwalten" 0 3 Return
dialog "Daten auslesen" 1 1

# Ending the program ends everything run.sh started.
helpers=$(descendants "$runpid" | grep -vx "$progpid")
kill "$progpid"
for _ in $(seq 1 300); do kill -0 "$runpid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$runpid" 2>/dev/null; then fault "run.sh did not end with the program"; fi
wait "$runpid" 2>/dev/null; runpid=""
for p in $helpers; do
  if kill -0 "$p" 2>/dev/null; then fault "still running after the program ended: $(ps -o args= -p "$p")"; kill "$p"; fi
done
[ -z "$(awk -v p=":$porthex" '$4 == "0A" && substr($2, length($2) - 4) == p' /proc/net/tcp /proc/net/tcp6)" ] ||
  fault "port $port still listens"
[ $fails -eq 0 ] && echo "ok"
[ $fails -eq 0 ]
