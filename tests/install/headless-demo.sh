# Sourced by the headless tests, with $build, $src and $tmp set.

# Starts "scripts/run.sh --demo" without a display in the background ($runpid, its
# output in $tmp/out) and waits for the address it serves; $display is its screen.
# run_env: more NAME=VALUE for run.sh's environment.
start_headless_demo() {
  env -u DISPLAY -u WAYLAND_DISPLAY DABREL_BUILD="$build" DABREL_DEMO_DIR="$tmp/demo" \
    DABREL_HEADLESS_INFO="$tmp/info" ${run_env[@]+"${run_env[@]}"} "$src/scripts/run.sh" --demo >"$tmp/out" 2>&1 &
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
}

# The program's main window on $display once it is shown; nothing after three minutes
# (a sanitizer build on a loaded machine starts slowly).
demo_main_window() {
  local w
  for _ in $(seq 1 1800); do
    w=$(DISPLAY=$display xdotool search --onlyvisible --name '^Dabrel - Demo$' 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return; }
    sleep 0.1
  done
}
