#!/usr/bin/env bash
# f1-opens-manual.sh BUILD-DIR SOURCE-DIR: the real program, started from the build folder
# and from an installation made with "cmake --install" into a temporary prefix, opens the
# manual of the language chosen in "Lang.xml" when F1 is pressed. The desktop's opener
# (xdg-open, which the program starts for documents) is replaced by a recorder in PATH,
# which also records the LANGUAGE and LC_CTYPE it was given: the viewer gets the
# environment the program was started with (the desktop's language, not the program's).
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
if [ "${3:-}" != "--inner" ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; exit 1; }
  exec "$src/scripts/run-headless.sh" "$0" "$build" "$src" --inner "$tmp"
fi

tmp=$4
mkdir -p "$tmp/bin"
cat >"$tmp/bin/xdg-open" <<'REC'
#!/bin/sh
printf '%s\nLANGUAGE=%s LC_CTYPE=%s\n' "$1" "${LANGUAGE-(unset)}" "${LC_CTYPE-(unset)}" >>"$DABREL_TEST_RECORD"
REC
chmod +x "$tmp/bin/xdg-open"
export PATH="$tmp/bin:$PATH"

fails=0
# program, language, the manual it must open, the case's number, LANGUAGE of the desktop
run_case() {
  local prog=$1 code=$2 expected=$3 n=$4 desktop=${5-}
  local home="$tmp/home$n" record="$tmp/record$n" pid main="" w
  mkdir -p "$home/cfg/Quaver Regeltechnik/Dabrel"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<Dabrel_Lang format="1"><Sprache LangID="%s"/></Dabrel_Lang>\n' "$code" \
    >"$home/cfg/Quaver Regeltechnik/Dabrel/Lang.xml"
  : >"$record"
  if [ -n "$desktop" ]; then
    HOME="$home" XDG_CONFIG_HOME="$home/cfg" DABREL_TEST_RECORD="$record" LANGUAGE="$desktop" "$prog" &
  else
    HOME="$home" XDG_CONFIG_HOME="$home/cfg" DABREL_TEST_RECORD="$record" env -u LANGUAGE "$prog" &
  fi
  pid=$!
  # Generous waits: a sanitizer build on a loaded machine starts slowly.
  for _ in $(seq 1 600); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
      case "$(xdotool getwindowname "$w")" in
        "Dabrel - Message"*) xdotool windowfocus --sync "$w" key Return ;;   # e.g. a missing catalog
        Dabrel*) main=$w ;;
      esac
    done
    [ -n "$main" ] && break; sleep 0.1
  done
  if [ -z "$main" ]; then
    echo "FAULT $prog ($code): no main window"; fails=$((fails + 1)); kill "$pid"; wait "$pid" || true; return
  fi
  # F1 again every 5 s while nothing was opened: a key before the window takes input is lost.
  for i in $(seq 0 299); do
    [ $((i % 50)) -eq 0 ] && xdotool windowfocus --sync "$main" key F1
    sleep 0.1; [ -s "$record" ] && break
  done
  kill "$pid"; wait "$pid" 2>/dev/null || true
  local got
  got=$(head -n 1 "$record")
  if [ "$(realpath -m "$got")" = "$(realpath -m "$expected")" ] && [ -f "$got" ]; then
    echo "ok $prog ($code): $got"
  else
    echo "FAULT $prog ($code): opened '$got', expected '$expected'"; fails=$((fails + 1))
  fi
  local language
  language=$(sed -n 2p "$record")
  local want="LANGUAGE=${desktop:-(unset)} LC_CTYPE=${LC_CTYPE-(unset)}"
  if [ "$language" != "$want" ]; then
    echo "FAULT $prog ($code): the viewer got $language, the desktop has $want"; fails=$((fails + 1))
  fi
}

run_case "$build/dabrel" de "$build/res/de/Dabrel.pdf" 1
run_case "$build/dabrel" fr "$build/res/fr/Dabrel.pdf" 2 nl:en
run_case "$tmp/prefix/bin/dabrel" en "$tmp/prefix/share/dabrel/res/en/Dabrel.pdf" 3
run_case "$tmp/prefix/bin/dabrel" cs "$tmp/prefix/share/dabrel/res/cs/Dabrel.pdf" 4 da
# The installed program must not reach back into the build folder.
case "$(cat "$tmp/record3" "$tmp/record4")" in *"$build"*) echo "FAULT: the installation opened a manual of the build folder"; fails=$((fails + 1));; esac
[ $fails -eq 0 ]
