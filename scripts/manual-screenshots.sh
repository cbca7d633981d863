#!/usr/bin/env bash
# manual-screenshots.sh <code>...: makes the manual's pictures of each language
# (de en fr it es da nl cs) into doc/manual/<code>/img/ by starting the real program in
# that language on the demonstration setup (its own settings and data, a simulated
# Stork logger on 127.0.0.1) on a private Xvfb display and driving it with xdotool.
# DABREL_BUILD names the build folder (default: build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${DABREL_BUILD:-$root/build}

if [ "${1:-}" != "--inner" ]; then
  [ $# -ge 1 ] || { echo "usage: $0 <language code>..." >&2; exit 2; }
  [ -f "$build/build.ninja" ] || [ -f "$build/Makefile" ] || cmake -S "$root" -B "$build" -G Ninja
  cmake --build "$build" --target dabrel dabrel_loggersim dabrel_demodata
  for code in "$@"; do
    case "$code" in de|en|fr|it|es|da|nl|cs) ;; *) echo "unknown language $code" >&2; exit 2;; esac
    # Without a catalog the program speaks German: such a manual keeps the English pictures.
    if [ "$code" != de ] && [ ! -f "$root/po/$code.po" ]; then
      echo "manual-screenshots: no po/$code.po yet, $code skipped" >&2; continue
    fi
    "$root/scripts/run-headless.sh" "$0" --inner "$code"
  done
  exit 0
fi

# On the private display: one language.
code=$2
# The data folder where a user of that language has it (the desktop's documents folder
# in the user's home), in a private mount namespace over /home; a temporary folder
# where no namespace can be made.
if [ -z "${DABREL_SHOTS_NS:-}" ] && DABREL_SHOTS_NS=1 unshare --mount --map-root-user true 2>/dev/null; then
  DABREL_SHOTS_NS=1 exec unshare --mount --map-root-user "$0" "$@"
fi
case "$code" in
  de) docs=Dokumente ;; it) docs=Documenti ;; es) docs=Documentos ;; da) docs=Dokumenter ;;
  nl) docs=Documenten ;; cs) docs=Dokumenty ;; *) docs=Documents ;;
esac
out="$root/doc/manual/$code/img"
mkdir -p "$out"
work=$(mktemp -d)
simpid=""; progpid=""
cleanup() {
  [ -n "$progpid" ] && kill "$progpid" 2>/dev/null
  [ -n "$simpid" ] && kill "$simpid" 2>/dev/null
  wait 2>/dev/null; rm -rf "$work"
}
trap cleanup EXIT
home="$work/home"
if [ -n "${DABREL_SHOTS_NS:-}" ] && mount -t tmpfs -o mode=0755 tmpfs /home 2>/dev/null; then
  home=/home/user
else
  echo "manual-screenshots: no private /home, the data folder lies in $work" >&2
fi
mkdir -p "$home/$docs"

"$build/tools/dabrel_loggersim" "$root/tools/demodata/demo.scenario" >"$work/sim.out" &
simpid=$!
for _ in $(seq 1 100); do grep -q '^READY' "$work/sim.out" && break; sleep 0.1; done
read -r ready _pty port < <(grep '^READY' "$work/sim.out" || true)
[ "${ready:-}" = READY ] || { echo "manual-screenshots: the logger simulator did not start" >&2; exit 1; }
# The language first: the demonstration names its profiles and values in it.
mkdir -p "$work/demo/cfg/Quaver Regeltechnik/Dabrel"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<Dabrel_Lang format="1"><Sprache LangID="%s"/></Dabrel_Lang>\n' "$code" \
  >"$work/demo/cfg/Quaver Regeltechnik/Dabrel/Lang.xml"
# The data folder the program proposes there: the desktop's documents folder (as the
# desktop names it in user-dirs.dirs), the maker's and the program's folder in it.
cfg=$("$build/tools/dabrel_demodata" "$work/demo" "$port" "$home/$docs/Quaver Regeltechnik/Dabrel")
printf 'XDG_DOCUMENTS_DIR="$HOME/%s"\n' "$docs" >"$cfg/user-dirs.dirs"
export XDG_CONFIG_HOME="$cfg" HOME="$home"
"$build/dabrel" &
progpid=$!

# The newest top-level window of the program that is shown.
top_window() { { xdotool search --onlyvisible --pid "$progpid" 2>/dev/null || true; } | tail -n 1; }
wait_new_window() { # $1: the window that was on top before
  local w
  for _ in $(seq 1 100); do
    w=$(top_window); if [ -n "$w" ] && [ "$w" != "$1" ]; then echo "$w"; return 0; fi; sleep 0.1
  done
  echo "manual-screenshots: no new window" >&2; return 1
}
shot() { # $1 window, $2 name
  sleep 1.0
  import -window "$1" "$work/$2.png"
  # Fewer colours keep the repository small; the pictures stay sharp.
  convert "$work/$2.png" -strip -colors 256 "PNG8:$out/$2.png"
  echo "manual-screenshots: $out/$2.png"
}
key() { xdotool key --clearmodifiers "$@"; sleep 0.3; }
menu() { # $1: menu index from the left, $2: item index from the top (separators skipped)
  xdotool windowfocus --sync "$main"; key F10
  for _ in $(seq 1 "$1"); do key Right; done
  for _ in $(seq 1 "$2"); do key Down; done
  key Return
}

# The main window is titled with the demo customer; a message at the start (such as a
# missing catalog) is confirmed first.
main=""
for _ in $(seq 1 150); do
  for w in $(xdotool search --onlyvisible --pid "$progpid" 2>/dev/null || true); do
    case "$(xdotool getwindowname "$w")" in
      "Dabrel - Demo"*) main=$w ;;
      *) xdotool windowfocus --sync "$w"; key Return ;;
    esac
  done
  [ -n "$main" ] && break; sleep 0.1
done
[ -n "$main" ] || { echo "manual-screenshots: the program shows no window" >&2; exit 1; }
xdotool windowsize --sync "$main" 1100 760 || true
xdotool windowmove "$main" 0 0 || true
sleep 2
# Logger > read out data: the simulated logger's day.
menu 1 1
readout=$(wait_new_window "$main")
sleep 6
shot "$readout" readout
xdotool windowfocus --sync "$readout"; key Return
sleep 1
xdotool windowfocus --sync "$main"
shot "$main" main-diagram
# The notebook's tabs: a click on the first, then the arrow keys.
xdotool mousemove --window "$main" 40 85 click 1; sleep 0.5
key Right
shot "$main" statistics
# The statistics profile tool sits behind the label of the profile choice, whose width
# depends on the language: found by its picture in the toolbar strip.
convert "$work/statistics.png" -crop 700x40+0+106 +repage "$work/strip.png"
at=$( { compare -metric RMSE -subimage-search "$work/strip.png" "$root/doc/manual/tool-statprofile.png" null: 2>&1 || true; } |
     sed -n 's/.*@ \([0-9]*\),\([0-9]*\).*/\1 \2/p' | head -n 1)
if [ -n "$at" ]; then
  read -r tx ty <<<"$at"
  xdotool mousemove --window "$main" $((tx + 9)) $((106 + ty + 9)) click 1
  profile=$(wait_new_window "$main")
  shot "$profile" statprofile
  xdotool windowfocus --sync "$profile"; key Escape
  sleep 1
else
  echo "manual-screenshots: the statistics profile tool was not found" >&2
fi
xdotool mousemove --window "$main" 40 85 click 1; sleep 0.5
key Right; key Right
shot "$main" current-values
menu 0 4
wizard=$(wait_new_window "$main")
# A logger's address as in a customer's network, not the simulator's: typed over the
# fields (the wizard is cancelled after the picture).
sleep 1
field() { # $1 $2: a point in the field, $3: the text
  xdotool mousemove --window "$wizard" "$1" "$2" click 1; sleep 0.3
  key ctrl+a; xdotool type --delay 30 "$3"; sleep 0.3
}
field 300 166 192.168.0.10
field 250 206 40000
shot "$wizard" wizard-page1
xdotool windowfocus --sync "$wizard"; key Escape
sleep 1
menu 2 2
settings=$(wait_new_window "$main")
shot "$settings" settings
xdotool windowfocus --sync "$settings"; key Escape
sleep 1
echo "manual-screenshots: $code done"
