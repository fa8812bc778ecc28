#!/usr/bin/env bash
# Sets up, builds the Linux target and starts the launcher window from its ready-to-run folder.
# Extra arguments go to the launcher; it runs in that folder, so relative paths in them are
# read from there. Without a display, run it on a virtual one:
#   xvfb-run -a -s "-screen 0 1280x800x24" tools/run.sh
# (with VEZ_SCRIPT="wait:30;shot:/tmp/launcher.png;quit" to see what it drew).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "tools/run.sh: no display; run it as: xvfb-run -a -s \"-screen 0 1280x800x24\" tools/run.sh" >&2
  exit 2
fi
VTR_SKIP_WINDOWS=1 tools/setup.sh
cache=${VTR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantaris-deps}
set -a; . "$cache/paths.env"; set +a
cmake --preset linux >/dev/null
cmake --build --preset linux --target vtr_dist -j "${VTR_JOBS:-6}"
# Started from inside its folder, as Windows starts a program from its icon, so the files the
# launcher keeps in its working folder (keybinds.ini, rom.cfg) stay in the run folder.
cd build/linux/dist
exec ./vantaris_launcher "$@"
