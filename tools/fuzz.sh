#!/usr/bin/env bash
# tools/fuzz.sh SECONDS: builds the fuzz targets and runs every one of them side by side for
# SECONDS, each from its seed corpus. What they find stays in build/fuzz/findings/<time>/:
# per target the inputs that reached new code (corpus/), the inputs that failed (crash-*,
# leak-*, timeout-*, oom-*) and the fuzzer's log. The seed corpora are only read; the test
# command replays them alone, so its result never depends on a run's luck. Ends with 1 when a
# target failed on some input.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
seconds=${1:-}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: tools/fuzz.sh SECONDS (a whole number above 0)" >&2
  exit 2
fi
[ -f /tmp/envrc ] && . /tmp/envrc
cmake --preset fuzz >/dev/null || exit 1
cmake --build --preset fuzz -j "${VTR_FUZZ_BUILD_JOBS:-3}" >/dev/null || {
  echo "[fuzz] the fuzz build failed: cmake --build --preset fuzz" >&2
  exit 1
}

# Every replay test names its program and its seed corpus: the program first, the corpus last.
targets=$(ctest --test-dir build/fuzz --show-only=json-v1 | python3 -c '
import json, sys
for t in json.load(sys.stdin)["tests"]:
    cmd = t.get("command") or []
    if t["name"].endswith("_replay") and len(cmd) >= 2:
        print(t["name"][: -len("_replay")] + "\t" + cmd[0] + "\t" + cmd[-1])
')
[ -n "$targets" ] || { echo "[fuzz] no fuzz targets found in build/fuzz" >&2; exit 1; }

out="$top/build/fuzz/findings/$(date -u +%Y%m%d-%H%M%S)"
mkdir -p "$out"
pids=()
names=()
while IFS=$'\t' read -r name program seeds; do
  mkdir -p "$out/$name/corpus"
  # New inputs go to the first folder; the seeds are read from the second and never written.
  "$program" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$out/$name/" "$out/$name/corpus" "$seeds" >"$out/$name/log" 2>&1 &
  pids+=($!)
  names+=("$name")
done <<<"$targets"
echo "[fuzz] ${#pids[@]} targets for ${seconds} s each, side by side; findings in $out"

status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}"
  rc=$?
  name=${names[$i]}
  found=$(find "$out/$name/corpus" -type f | wc -l)
  failed=$(find "$out/$name" -maxdepth 1 -type f \
    \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  if [ "$rc" != 0 ] || [ "$failed" != 0 ]; then
    status=1
    echo "[fuzz] $name: FAILED on $failed input(s), see $out/$name/log"
  else
    echo "[fuzz] $name: clean, $found new corpus input(s)"
  fi
done
[ $status = 0 ] || echo "[fuzz] fix each failure, then add its input to the target's seed corpus"
exit $status
