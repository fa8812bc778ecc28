#!/usr/bin/env bash
# Sets up, builds the Linux target and starts the launcher from its ready-to-run folder.
# Extra arguments go to the launcher.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
VTR_SKIP_WINDOWS=1 tools/setup.sh
cache=${VTR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantaris-deps}
set -a; . "$cache/paths.env"; set +a
cmake --preset linux >/dev/null
cmake --build --preset linux --target vtr_dist -j "$(nproc)"
exec build/linux/dist/vantaris_launcher "$@"
