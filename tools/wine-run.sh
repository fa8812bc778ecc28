#!/usr/bin/env bash
# Runs a Windows test program under wine with the project's prefix; CTest uses it as the
# cross-compiling emulator. The X display comes from the caller (xvfb-run).
here=$(cd "$(dirname "$0")" && pwd)
cache=${VTR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantaris-deps}
export WINEPREFIX=${WINEPREFIX:-$cache/wineprefix} WINEDEBUG=${WINEDEBUG:--all}
# The program's output goes through a file: the wine services and desktop a first program
# starts inherit its output, and holding CTest's pipe open they would keep the test "running"
# until they exit.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
if [ -n "$VTR_WINE_SCREEN" ]; then
  # A program that needs a larger display than the caller's names its screen ("1984x1200x24")
  # and gets a display of its own. One wine server serves one display, so the server of the
  # programs before is waited out first, and this program's own afterwards.
  timeout 60 wineserver -w
  xvfb-run -a -s "-screen 0 $VTR_WINE_SCREEN" wine "$@" >"$out" 2>&1
  status=$?
  timeout 60 wineserver -w
else
  wine "$@" >"$out" 2>&1
  status=$?
fi
cat "$out"
exit $status
