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
step() { printf '\n[test] %s\n' "$*"; "$@" || { status=1; printf '[test] FAILED: %s\n' "$*"; }; }
xvfb=(xvfb-run -a -s "-screen 0 1280x800x24")

# Layout first: it takes a second, so an unformatted file stops the run before the builds.
check_format() {
  git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' | xargs -0 -r clang-format --dry-run --Werror
}
step check_format
[ $status = 0 ] || { echo "[test] run clang-format -i on the files above"; exit 1; }

for preset in linux windows fuzz linux-asan; do
  step cmake --preset "$preset" >/dev/null || continue
  step cmake --build --preset "$preset" -j "$(nproc)"
done
step "${xvfb[@]}" ctest --preset linux
step "${xvfb[@]}" ctest --preset windows
step ctest --preset fuzz
step "${xvfb[@]}" ctest --preset linux-asan
wineserver -k 2>/dev/null || true

[ $status = 0 ] && echo "[test] all passed" || echo "[test] some steps failed"
exit $status
