#!/usr/bin/env bash
# Sets up everything, checks the layout of every C/C++ file, builds both targets, the fuzz
# targets and the sanitizer build, and runs every test: natively, the Windows build under
# wine, the fuzz seed corpora, and every native test again under AddressSanitizer,
# UndefinedBehaviorSanitizer and leak checking.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
tools/setup.sh || exit 1
cache=${VTR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantaris-deps}
set -a; . "$cache/paths.env"; set +a
export VTR_WERROR=${VTR_WERROR:-ON}
export WINEPREFIX="$cache/wineprefix" WINEDEBUG=-all

status=0
failures=()
step() {
  printf '\n[test] %s\n' "$*"
  "$@" || { status=1; failures+=("$*"); printf '[test] FAILED: %s\n' "$*"; }
}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# A build's output goes to a log too, so its first errors can be repeated at the end of the
# run, where a reader of the last lines looks.
build() {
  local log="$logs/build-$1.log"
  cmake --build --preset "$1" -j "$(nproc)" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  [ "$rc" = 0 ] || grep -m 20 -E 'error|FAILED|No space|Killed|signal' "$log" >"$log.errors"
  return "$rc"
}
# A virtual display for the window tests. The command's own status decides the step: xvfb-run
# also fails when its X server is gone by the time it ends it, and that server's log is then
# shown instead of failing a run whose tests all passed. The server keeps resetting when its
# last client leaves: that also gives the input focus back to the pointer, which the real-input
# tests rely on after a test focused a window that is gone.
on_display() {
  local xlog="$logs/xvfb-$1.log" rcfile="$logs/rc-$1"
  shift
  rm -f "$rcfile"
  xvfb-run -a -e "$xlog" -s "-screen 0 1280x800x24" \
    sh -c '"$@"; s=$?; echo $s >"$0"; exit $s' "$rcfile" "$@"
  local x=$?
  local rc
  rc=$(cat "$rcfile" 2>/dev/null) || rc=$x
  if [ "$x" != "$rc" ]; then
    printf '[test] xvfb-run ended with %s after the tests ended with %s; its log:\n' "$x" "$rc"
    tail -n 20 "$xlog"
  fi
  return "$rc"
}

# Layout first: it takes a second, so an unformatted file stops the run before the builds.
check_format() {
  git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' | xargs -0 -r clang-format --dry-run --Werror
}
step check_format
[ $status = 0 ] || { echo "[test] run clang-format -i on the files above"; exit 1; }

for preset in linux windows fuzz linux-asan; do
  step cmake --preset "$preset" >/dev/null || continue
  step build "$preset"
  df -h "$top" | tail -1 | awk '{print "[test] disk after the " p " build: " $4 " free"}' p="$preset"
done
step on_display linux ctest --preset linux
step on_display windows ctest --preset windows
step ctest --preset fuzz
step on_display linux-asan ctest --preset linux-asan
wineserver -k 2>/dev/null || true

for f in "$logs"/*.errors; do
  [ -e "$f" ] || continue
  printf '\n[test] first errors of %s:\n' "$(basename "$f" .log.errors)"
  cat "$f"
done
for f in "${failures[@]}"; do printf '[test] failed step: %s\n' "$f"; done
[ $status = 0 ] && echo "[test] all passed" || echo "[test] some steps failed"
exit $status
