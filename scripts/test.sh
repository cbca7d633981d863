#!/usr/bin/env bash
# test.sh: installs what is missing, builds and runs every test; then the same
# tests again in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
# DABREL_NO_SANITIZE=1 skips the second pass.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)")
if [ -z "${DABREL_NO_SANITIZE:-}" ]; then
  "$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DDABREL_SANITIZE=ON -DDABREL_BENCH=OFF
  (cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
     ctest --output-on-failure -j"$(nproc)")
fi
echo "test: all tests passed"
