#!/bin/bash
# run-headless.sh [--view] <command> [args...]: runs a command on its own private Xvfb
# display. Safe in parallel: Xvfb picks a free display itself (-displayfd). gtest
# discovery (--gtest_list_tests) needs no display and runs directly. The command gets
# the caller's environment (HOME, XDG_CONFIG_HOME, ...) with only DISPLAY set.
# --view: also serves the display to a browser (x11vnc and noVNC's websockify, on
# 127.0.0.1 only, with a password made for this run) and prints the address to open;
# the same server serves the program's manuals (<program's folder>/res/*/Dabrel.pdf)
# under /manual/, and the program learns that address (DABREL_MANUAL_URL) for F1.
# The served screen is a laptop's (1280x800) with a window manager (openbox, with the
# settings in scripts/openbox-rc.xml, not the user's): every window has a title bar,
# dialogs can be moved by it, and the main window is maximised.
# Without --view the screen is 1280x1024 with no window manager (the window tests);
# a window test whose name holds "Screen<width>x<height>" (such as Screen1024x600) gets
# a screen of that size.
# DABREL_HEADLESS_INFO=<file>: writes DISPLAY=... (and URL=... with --view) into it.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
view=0
if [ "${1:-}" = "--view" ]; then view=1; shift; fi
for a in "$@"; do
  if [ "$a" = "--gtest_list_tests" ]; then exec "$@"; fi
done
tmp=$(mktemp -d)
xpid=""; cpid=""; vncpid=""; wspid=""; wmpid=""
. "$root/scripts/stop-processes.sh"
# Every service gets 5 seconds to end, then ends for sure: x11vnc once caught SIGTERM and
# hung for minutes, and a bare wait on it never returned.
cleanup() {
  local p pids=()
  for p in "$cpid" "$wspid" "$vncpid" "$wmpid" "$xpid"; do [ -n "$p" ] && pids+=("$p"); done
  stop_processes "${pids[@]}"
  wait 2>/dev/null; rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP
screen=1280x1024x24
for a in "$@"; do
  case "$a" in
    --gtest_filter=*Screen[0-9]*x[0-9]*)
      size=$(printf '%s\n' "$a" | sed -n 's/.*Screen\([0-9]\{3,4\}x[0-9]\{3,4\}\).*/\1/p')
      [ -z "$size" ] || screen=${size}x24 ;;
  esac
done
if [ $view -eq 1 ]; then screen=1280x800x24; fi
# -noreset: the server stays as it is when its last client goes; a program started just
# then (the next case of a script) found no display while it reset.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xpid=$!
for _ in $(seq 1 200); do [ -s "$tmp/display" ] && break; sleep 0.05; done
if [ ! -s "$tmp/display" ]; then echo "Xvfb did not start:" >&2; cat "$tmp/xvfb.log" >&2; exit 125; fi
DISPLAY=":$(head -n1 "$tmp/display")"; export DISPLAY
export NO_AT_BRIDGE=1
# A generous double-click time, so simulated double-clicks still count as one on a
# loaded machine: GTK reads settings.ini from the system configuration folders too, so
# the command keeps its own XDG_CONFIG_HOME (the program's settings live there).
mkdir -p "$tmp/xdg/gtk-3.0"
printf '[Settings]\ngtk-double-click-time=3000\n' > "$tmp/xdg/gtk-3.0/settings.ini"
export XDG_CONFIG_DIRS="$tmp/xdg:${XDG_CONFIG_DIRS:-/etc/xdg}"

# serve_manuals <novnc> <web> <program>: the browser view's files in <web>: noVNC's (its
# page with a button to the manuals) and the manuals beside the program
# (res/<code>/Dabrel.pdf) under manual/, nothing else; no viewer inside the view can
# show them, the user's browser can.
serve_manuals() {
  local novnc=$1 web=$2 prog progdir="" pdf code f
  prog=$(command -v "$3" 2>/dev/null || true)
  [ -n "$prog" ] && progdir=$(cd "$(dirname "$prog")" && pwd)
  mkdir -p "$web"
  for f in "$novnc"/*; do
    [ "$(basename "$f")" = vnc.html ] || ln -s "$f" "$web/"
  done
  [ -f "$novnc/vnc.html" ] || return 0
  local pdfs=()
  [ -n "$progdir" ] && for pdf in "$progdir"/res/*/Dabrel.pdf; do [ -f "$pdf" ] && pdfs+=("$pdf"); done
  if [ ${#pdfs[@]} -eq 0 ]; then
    cp "$novnc/vnc.html" "$web/vnc.html"
    return 0
  fi
  mkdir -p "$web/manual"
  {
    echo '<!DOCTYPE html><html><head><meta charset="utf-8"><title>Dabrel - Manual</title></head><body><h1>Dabrel - Manual</h1><ul>'
    for pdf in "${pdfs[@]}"; do
      code=$(basename "$(dirname "$pdf")")
      mkdir -p "$web/manual/$code"
      ln -s "$pdf" "$web/manual/$code/Dabrel.pdf"
      echo "<li><a href=\"$code/Dabrel.pdf\">$code</a></li>"
    done
    echo '</ul></body></html>'
  } >"$web/manual/index.html"
  sed 's|<!-- Connection Controls -->|<a href="manual/" target="_blank" title="Manual"><img alt="Manual" src="app/images/info.svg" class="noVNC_button"></a>\n&|' \
    "$novnc/vnc.html" >"$web/vnc.html"
}

url=""
if [ $view -eq 1 ]; then
  # Its own folders for whatever it keeps, so the user's stay untouched; the program
  # starts once it manages the screen.
  # On a loaded machine it may need a while, or a second try.
  mkdir -p "$tmp/wm"
  wmpid=""
  for _try in 1 2; do
    XDG_CONFIG_HOME="$tmp/wm" XDG_CACHE_HOME="$tmp/wm" XDG_DATA_HOME="$tmp/wm" \
      openbox --sm-disable --config-file "$root/scripts/openbox-rc.xml" >>"$tmp/openbox.log" 2>&1 &
    wmpid=$!
    for _ in $(seq 1 600); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      kill -0 "$wmpid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$wmpid" 2>/dev/null && break
    wmpid=""
  done
  if [ -z "$wmpid" ]; then
    echo "run-headless: the window manager did not start:" >&2; cat "$tmp/openbox.log" >&2
  elif ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "run-headless: the window manager has not taken the screen after a minute; going on" >&2
  fi
  # The VNC server listens on a socket in the private folder only (no TCP port, IPv4 or
  # IPv6); websockify hands it to the browser on the first free port from 6080 on, on
  # 127.0.0.1 alone.
  # (--inetd: a listening socket bound beforehand, so no other program can take the
  # port between the choice and the start.)
  # VNC passwords have eight significant characters; the file is read and removed by
  # x11vnc, so the password is never on a command line.
  pw=$(LC_ALL=C tr -dc 'A-Za-z0-9' </dev/urandom | head -c 8)
  (umask 077; printf '%s\n' "$pw" >"$tmp/vncpass")
  x11vnc -display "$DISPLAY" -unixsock "$tmp/vnc.sock" -rfbport 0 -rfbportv6 0 -no6 -passwdfile "rm:$tmp/vncpass" \
    -forever -shared -noxdamage -nowf -quiet >"$tmp/x11vnc.log" 2>&1 &
  vncpid=$!
  for _ in $(seq 1 100); do [ -S "$tmp/vnc.sock" ] && break; kill -0 "$vncpid" 2>/dev/null || break; sleep 0.1; done
  novnc=/usr/share/novnc
  web="$tmp/web"
  serve_manuals "$novnc" "$web" "$1"
  if [ ! -S "$tmp/vnc.sock" ] || [ ! -f "$web/vnc.html" ]; then
    echo "run-headless: the display cannot be shown in a browser (x11vnc, novnc):" >&2
    cat "$tmp/x11vnc.log" >&2
  else
    # The listening socket is bound here, on the first free port, and handed over.
    python3 -c '
import os, socket, sys
for port in range(6080, 6200):
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
    except OSError:
        s.close()
        continue
    s.listen(16)
    with open(sys.argv[1], "w") as f:
        f.write("%d\n" % port)
    os.dup2(s.fileno(), 0)
    os.execvp("websockify", ["websockify", "--inetd", "--web", sys.argv[2], "--unix-target=" + sys.argv[3]])
sys.exit("no free port from 6080 on")
' "$tmp/port" "$web" "$tmp/vnc.sock" >"$tmp/ws.log" 2>&1 &
    wspid=$!
    for _ in $(seq 1 100); do [ -s "$tmp/port" ] && break; kill -0 "$wspid" 2>/dev/null || break; sleep 0.05; done
    if [ -s "$tmp/port" ]; then
      port=$(cat "$tmp/port")
      url="http://127.0.0.1:$port/vnc.html?autoconnect=1&resize=scale&password=$pw"
    fi
    if [ -n "$url" ]; then
      # One line with the address; the manuals' follows on it where they are served.
      manual=""
      if [ -d "$web/manual" ]; then
        export DABREL_MANUAL_URL="http://127.0.0.1:$port/manual/"
        manual="; the manual: $DABREL_MANUAL_URL (or the (i) button in the browser view's side bar)"
      fi
      echo "run: no display here; open $url in a browser (from another computer: ssh -L $port:127.0.0.1:$port, see README)$manual"
    else
      echo "run-headless: websockify did not start:" >&2; cat "$tmp/ws.log" >&2
    fi
  fi
fi
if [ -n "${DABREL_HEADLESS_INFO:-}" ]; then
  { echo "DISPLAY=$DISPLAY"; [ -n "$url" ] && echo "URL=$url"; [ -n "${DABREL_MANUAL_URL:-}" ] && echo "MANUAL=$DABREL_MANUAL_URL"; } >"$DABREL_HEADLESS_INFO"
fi

"$@" &
cpid=$!
wait "$cpid"; rc=$?
cpid=""
exit $rc
