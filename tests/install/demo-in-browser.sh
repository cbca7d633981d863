#!/usr/bin/env bash
# demo-in-browser.sh BUILD-DIR SOURCE-DIR: "scripts/run.sh --demo" without a display opens
# the demonstration's customer on its private screen and prints one address; a real
# headless browser at that address shows the program (its screenshot holds the same
# pixels as the screen), and without the password it shows none of it. The served screen
# is a laptop's (1280x800) with a window manager: the main window, maximised, fills it;
# every window has a title bar with its title (the browser shows a message's), and the
# dialogs, the display-profile dialog and the notes manager among them, open whole
# within the screen. The address listens on 127.0.0.1 only, the password is on no command
# line, and when the program ends, its screen, the VNC server, websockify, the window
# manager and the logger simulator end too.
# Uses the built tree: run.sh builds only what is missing.
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
for c in chromium x11vnc websockify openbox xdotool xprop import; do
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

. "$src/tests/install/headless-demo.sh"
start_headless_demo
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
main=$(demo_main_window)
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
# The manuals beside the screen on the same address, each as built, the browser view's
# side bar linking to them, the line naming them; nothing of the disk beyond them.
fetch() {
  python3 - "$@" <<'PY'
import sys, urllib.request, urllib.error
try:
    body = urllib.request.urlopen(sys.argv[1], timeout=10).read()
except urllib.error.HTTPError as e:
    sys.exit("HTTP %d" % e.code)
if len(sys.argv) > 2:
    sys.exit(0 if body == open(sys.argv[2], "rb").read() else "other bytes")
sys.stdout.buffer.write(body)
PY
}
manuals=0
for pdf in "$build"/res/*/Dabrel.pdf; do
  [ -f "$pdf" ] || continue
  manuals=$((manuals + 1))
  code=$(basename "$(dirname "$pdf")")
  why=$(fetch "http://127.0.0.1:$port/manual/$code/Dabrel.pdf" "$pdf" 2>&1) || fault "the manual $code is not served as built: $why"
done
if [ $manuals -gt 0 ]; then
  fetch "http://127.0.0.1:$port/vnc.html" | grep -q 'href="manual/"' || fault "the browser view's page has no link to the manuals"
  grep -qF "the manual: http://127.0.0.1:$port/manual/" "$tmp/out" || fault "the line names no manual: $(cat "$tmp/out")"
  ! fetch "http://127.0.0.1:$port/manual/../../../../etc/passwd" >/dev/null 2>&1 || fault "a file beyond the manuals is served"
fi
echo "manuals served: $manuals"

x() { DISPLAY=$display xdotool "$@"; }
# A window with the window manager's frame around it: the frame's place and size and
# the height of its title bar (FX FY FW FH TITLE).
# (xwininfo: xdotool's position of a framed window counts the frame twice.)
framed() {
  local l r t b info
  info=$(DISPLAY=$display xwininfo -id "$1")
  X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info"); Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info"); HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
  IFS=', ' read -r l r t b < <(DISPLAY=$display xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
  FX=$((X - ${l:-0})); FY=$((Y - ${t:-0})); FW=$((WIDTH + ${l:-0} + ${r:-0})); FH=$((HEIGHT + ${t:-0} + ${b:-0}))
  TITLE=${t:-0}
}
read -r screenw screenh < <(x getdisplaygeometry)
served="${screenw}x${screenh}"
[ $((screenw)) -ge 1280 ] && [ $((screenh)) -ge 800 ] || fault "the served screen $served is smaller than 1280x800"
# Within the screen, with a title bar: $1 what, $2 the window.
whole_and_titled() {
  framed "$2"
  echo "$1: ${FW}x${FH}+$FX+$FY, title bar $TITLE, \"$(x getwindowname "$2")\""
  [ "$FX" -ge 0 ] && [ "$FY" -ge 0 ] && [ $((FX + FW)) -le "$screenw" ] && [ $((FY + FH)) -le "$screenh" ] ||
    fault "$1 (${FW}x${FH}+$FX+$FY) is not within the screen $served"
  [ "$TITLE" -ge 10 ] || fault "$1 has no title bar"
  [ -n "$(x getwindowname "$2")" ] || fault "$1 has no title"
}
# The main window, maximised, fills the screen: its frame is the screen.
for _ in $(seq 1 300); do
  framed "$main"
  [ "$FX/$FY/$FW/$FH" = "0/0/$screenw/$screenh" ] && break; sleep 0.1
done
whole_and_titled "the main window" "$main"
[ "$FX/$FY/$FW/$FH" = "0/0/$screenw/$screenh" ] ||
  fault "the main window ${FW}x${FH}+$FX+$FY does not fill the served screen $served"
state=$(DISPLAY=$display xprop -id "$main" _NET_WM_STATE)
case "$state" in
  *_NET_WM_STATE_MAXIMIZED_VERT*_NET_WM_STATE_MAXIMIZED_HORZ*|*_NET_WM_STATE_MAXIMIZED_HORZ*_NET_WM_STATE_MAXIMIZED_VERT*) ;;
  *) fault "the main window is not maximised: $state" ;;
esac
framed "$main"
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

# Dialogs open whole within the screen, with their title bars: the setup wizard, the
# basic settings, the customers' list, the notes manager, the display-profile dialog, a
# message and, last (it stays open), the read-out.
top_window() { # the program's newest window, tool tips and menus aside
  local w last=""
  for w in $( { x search --onlyvisible --pid "$progpid" 2>/dev/null || true; } ); do
    case "$(DISPLAY=$display xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null)" in
      *TOOLTIP*|*MENU*|*COMBO*) ;;
      *) last=$w ;;
    esac
  done
  echo "$last"
}
menu() { # $1: menu index from the left, $2: item index from the top (separators skipped)
  local i
  x windowfocus --sync "$main"; x key F10; sleep 0.3
  for i in $(seq 1 "$1"); do x key Right; sleep 0.2; done
  for i in $(seq 1 "$2"); do x key Down; sleep 0.2; done
  x key Return
}
opened() { # the dialog that opens now over the main window; none after a while
  local w="" i
  for i in $(seq 1 300); do w=$(top_window); [ -n "$w" ] && [ "$w" != "$main" ] && break; w=""; sleep 0.1; done
  echo "$w"
}
# $1 name, $2 the dialog, $3 the key that closes it (none: left open).
check_dialog() {
  local i
  if [ -z "$2" ]; then fault "$1 did not open"; return; fi
  # Once the window manager has framed and placed it.
  for i in $(seq 1 50); do framed "$2"; [ "$TITLE" -gt 0 ] && break; sleep 0.1; done
  sleep 0.5
  whole_and_titled "$1" "$2"
  if [ -n "${3:-}" ]; then close_dialog "$@"; fi
}
close_dialog() { # $1 name, $2 the dialog, $3 the key that closes it
  local i
  x windowfocus --sync "$2"; x key "$3"
  for i in $(seq 1 100); do [ "$(top_window)" = "$main" ] && return; sleep 0.1; done
  fault "$1 did not close with $3"
}
dialog() { # $1 name, $2 $3 menu, $4 the key that closes it
  menu "$2" "$3"
  check_dialog "$1" "$(opened)" "${4:-}"
}
dialog "Setup" 0 4 Escape
dialog "Grundeinstellungen" 2 2 Escape
dialog "Kunden verwalten" 0 3 Return
# The notes manager, dragged by its title bar with the mouse, moves.
menu 0 6
notes=$(opened)
check_dialog "Notizen verwalten" "$notes"
if [ -n "$notes" ]; then
  framed "$notes"
  # Its first opening stands in the middle of the screen (over the maximised main window).
  dx=$((FX + FW / 2 - screenw / 2)); dy=$((FY + FH / 2 - screenh / 2))
  echo "notes manager first opens ${FW}x${FH}+$FX+$FY (centre off the screen's by $dx,$dy)"
  [ "${dx#-}" -le 40 ] && [ "${dy#-}" -le 40 ] ||
    fault "Notizen verwalten first opens ${FW}x${FH}+$FX+$FY, not in the middle of the ${screenw}x${screenh} screen"
  fromx=$FX; fromy=$FY
  # On a loaded machine the window manager may miss a press that comes before it has
  # taken the window over: a drag that moved nothing is tried again, up to three times.
  for try in 1 2 3; do
    framed "$notes"; gx=$((FX + FW / 2)); gy=$((FY + TITLE / 2))
    x windowfocus --sync "$notes" 2>/dev/null; x mousemove --sync "$gx" "$gy"; sleep 0.5
    x mousedown 1; sleep 0.3
    x mousemove --sync $((gx - 20)) $((gy - 10)); sleep 0.3
    x mousemove --sync $((gx - 100)) $((gy - 40)); sleep 0.3
    x mouseup 1
    for _ in $(seq 1 100); do framed "$notes"; [ "$FX/$FY" = "$((fromx - 100))/$((fromy - 40))" ] && break; sleep 0.1; done
    [ "$FX/$FY" != "$fromx/$fromy" ] && break
    echo "the drag of Notizen verwalten moved nothing (try $try)"
  done
  [ "$FX/$FY" = "$((fromx - 100))/$((fromy - 40))" ] ||
    fault "Notizen verwalten, dragged by its title bar from $fromx,$fromy by -100,-40, is at $FX,$FY"
  close_dialog "Notizen verwalten" "$notes" Escape
fi
# "Profile verwalten": the diagram page's tool beside the profile choice, found by its
# picture in the page's tool bar.
framed "$main"
shotfile="$tmp/main.png"
import -display "$display" -window root -crop "600x60+$X+$((Y + 100))" +repage "$shotfile"
at=$( { compare -metric RMSE -subimage-search "$shotfile" "$src/tests/install/tool-profile.png" null: 2>&1 || true; } |
     sed -n 's/.*@ \([0-9]*\),\([0-9]*\).*/\1 \2/p' | head -n 1)
if [ -n "$at" ]; then
  read -r tx ty <<<"$at"
  x mousemove --window "$main" $((tx + 9)) $((100 + ty + 9)) click 1
  # Away from the tool, so that its tip goes.
  x mousemove --window "$main" $((WIDTH / 2)) $((HEIGHT - 20))
  check_dialog "Profile verwalten" "$(opened)" Escape
else
  fault "the tool \"Profile verwalten\" was not found in the diagram page's tool bar"
fi
# A message (Logger > Daten löschen asks first; its default answer is no): its number
# in its title bar, and the browser shows that bar.
menu 1 2
msg=$(opened)
check_dialog "the message" "$msg"
if [ -n "$msg" ]; then
  name=$(x getwindowname "$msg")
  case "$name" in "Dabrel - Message: 1."[0-9][0-9][0-9]) ;; *) fault "the message is titled \"$name\"" ;; esac
  framed "$msg"
  box="${FW}x${FH}+$FX+$FY"
  # Its title bar between the window's icon and its close button.
  bar="$((FW - 48))x$((TITLE - 2))+$((FX + 24))+$((FY + 1))"
  msgshot="$build/demo-in-browser-message.png"
  if differ=$(python3 "$src/tests/install/browser-shot.py" "$url" "$msgshot" --like "$display" --region "$box" \
              --viewport "$served"); then
    # The title's letters: light on the theme's blue bar.
    convert "$msgshot" -crop "$bar" +repage "$tmp/title.png"
    letters=$(convert "$tmp/title.png" -colorspace gray -threshold 85% -format '%[fx:int(mean*w*h+0.5)]' info:)
    echo "the message in the browser: $differ% differ, $letters light pixels in its title bar ($msgshot)"
    [ "$letters" -ge 100 ] || fault "the browser shows no title in the message's title bar ($tmp/title.png)"
  else
    fault "the browser does not show the message ($differ% differ)"
  fi
  x windowfocus --sync "$msg"; x key Escape
  for _ in $(seq 1 100); do [ "$(top_window)" = "$main" ] && break; sleep 0.1; done
fi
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
if [ $fails -eq 0 ]; then echo "ok"; else echo "run.sh said:"; cat "$tmp/out"; fi
[ $fails -eq 0 ]
