#!/usr/bin/env bash
# campaign.sh <fuzz-build-dir> <target> [seconds]: one libFuzzer campaign of fuzz_<target>
# under AddressSanitizer and UndefinedBehaviorSanitizer, low priority, one job. It grows a
# working corpus from the committed seeds outside the source tree ($FUZZ_WORK, default
# <fuzz-build-dir>/campaign/<target>); crash inputs land in its artifacts/ folder, the
# log in fuzz-0.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
name=$2
secs=${3:-600}
work=${FUZZ_WORK:-$build/campaign}/$name
mkdir -p "$work/corpus" "$work/artifacts"
cd "$work"
exec nice -n 19 "$build/fuzz/fuzz_$name" -jobs=1 -rss_limit_mb=2048 -max_total_time="$secs" \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" "$root/fuzz/corpus/$name"
