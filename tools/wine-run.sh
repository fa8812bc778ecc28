#!/usr/bin/env bash
# Runs a Windows test program under wine with the project's prefix; CTest uses it as the
# cross-compiling emulator. The X display comes from the caller (xvfb-run).
here=$(cd "$(dirname "$0")" && pwd)
cache=${VTR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantaris-deps}
export WINEPREFIX=${WINEPREFIX:-$cache/wineprefix} WINEDEBUG=${WINEDEBUG:--all}
# The program's own folder first on the DLL path, so SDL3.dll beside it is found.
exec wine "$@"
