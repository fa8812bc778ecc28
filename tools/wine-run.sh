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
wine "$@" >"$out" 2>&1
status=$?
cat "$out"
exit $status
