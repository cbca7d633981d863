#!/usr/bin/env bash
# setup.sh [--run]: installs what is missing (Debian packages only) and generates the
# locales the tests use. Idempotent: a second run does no apt call.
# --run: only what scripts/run.sh needs, not what only the tests use (a browser).
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config
  libwxgtk3.2-dev wx3.2-i18n
  libcurl4-openssl-dev ca-certificates openssl libssl-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick libx11-dev
  socat gettext python3 curl locales faketime
  python3-markdown weasyprint poppler-utils desktop-file-utils
  x11vnc novnc websockify openbox x11-utils
)
# A real browser for the test that looks at the display served by scripts/run.sh.
[ "${1:-}" = "--run" ] || PKGS+=(chromium)
is_installed() { [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]; }
SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
missing=()
for p in "${PKGS[@]}"; do is_installed "$p" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  need_update=0
  for p in "${missing[@]}"; do
    cand=$(apt-cache policy "$p" 2>/dev/null | awk '/Candidate:/ {print $2}')
    if [ -z "$cand" ] || [ "$cand" = "(none)" ]; then need_update=1; break; fi
  done
  if [ $need_update -eq 1 ]; then $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq; fi
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=120 "${missing[@]}"
fi
# The locales of the program's eight languages: without a locale in the environment
# (cron, systemd timers) the program runs in its language's locale, English in en_GB
# (day first). en_US is for the tests and the character type's fallback.
for loc in de_DE en_GB fr_FR it_IT es_ES da_DK nl_NL cs_CZ en_US; do
  if ! locale -a 2>/dev/null | grep -ix "${loc}.utf8" >/dev/null; then
    $SUDO localedef -i "$loc" -f UTF-8 "${loc}.UTF-8" || echo "setup: could not generate $loc" >&2
  fi
done
for c in wx-config xvfb-run Xvfb xauth socat msgfmt xgettext; do
  command -v "$c" >/dev/null || { echo "setup: missing command $c" >&2; exit 1; }
done
# grep reads all (no -q): one that stops at the match can kill the writer with SIGPIPE,
# which pipefail takes for a failure.
curl-config --features | grep -x SSL >/dev/null || { echo "setup: libcurl without SSL" >&2; exit 1; }
echo "setup: OK"
