# Sourced by scripts/run.sh and scripts/run-headless.sh (bash).
# stop_processes PID...: asks each process to end (SIGTERM) and ends for sure (SIGKILL)
# whatever is left 5 seconds later, by the clock: on a loaded machine a round of checks
# can take a second, and x11vnc once caught SIGTERM and hung for minutes. The caller
# reaps its children with wait.

# The clock in milliseconds, into $stop_ms, with no process of its own (bash 5; whole
# seconds on an older bash). The decimal sign follows the locale.
stop_clock() {
  local t=${EPOCHREALTIME:-}
  if [ -n "$t" ]; then
    t=${t/[.,]/}
    stop_ms=$((10#$t / 1000))
  else
    stop_ms=$((SECONDS * 1000))
  fi
}

# Ended, or only a zombie left to reap; read from /proc, again with no process of its own.
stop_gone() {
  local st
  read -r st 2>/dev/null </proc/"$1"/stat || return 0
  st=${st##*) }
  case "$st" in Z* | X*) return 0 ;; esac
  return 1
}

stop_processes() {
  local p deadline left=()
  [ $# -gt 0 ] || return 0
  kill "$@" 2>/dev/null || true
  stop_clock
  deadline=$((stop_ms + 5000))
  while :; do
    left=()
    for p in "$@"; do stop_gone "$p" || left+=("$p"); done
    [ ${#left[@]} -eq 0 ] && return 0
    stop_clock
    [ "$stop_ms" -ge "$deadline" ] && break
    sleep 0.1
  done
  kill -KILL "${left[@]}" 2>/dev/null || true
}
