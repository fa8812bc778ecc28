#!/usr/bin/env bash
# Installs everything the build needs: Debian packages, then SDL3 and Dear ImGui from
# Debian source packages, built into a cache outside the tree. Safe to run again: what is
# already there is kept.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/deps.env"
cache=${VTR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantaris-deps}
mkdir -p "$cache"
log() { printf '[setup] %s\n' "$*" >&2; }

packages=(g++ cmake ninja-build pkg-config make clang libclang-rt-14-dev clang-format git
  libgtest-dev libgmock-dev googletest libbenchmark-dev libstb-dev
  libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxi-dev libxfixes-dev libxss-dev
  libxtst-dev libxkbcommon-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libdbus-1-dev
  libudev-dev xvfb xauth zlib1g-dev libdeflate-dev libssl-dev zip unzip python3 binutils-arm-none-eabi
  fonts-lato fonts-noto-cjk fonts-noto-core fonts-symbola python3-fonttools xdotool zenity
  librsvg2-bin python3-pil famfamfam-flag-png
  g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 xz-utils ca-certificates)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  log "installing ${missing[*]}"
  sudo_cmd=(); [ "$(id -u)" = 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Source packages through apt's own client with a private configuration, so the system's
# sources list stays untouched; they come from the mirror the machine's own sources name.
src="$cache/src"
find_src() { { find "$src" -maxdepth 1 -type d -name "$1" 2>/dev/null || true; } | sort -V | tail -n 1; }
sdl_src=$(find_src "SDL3-$SDL3_SERIES.*")
imgui_src=$(find_src "imgui-$IMGUI_SERIES*")
if [ -z "$sdl_src" ] || [ -z "$imgui_src" ]; then
  apt_dir="$cache/apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$src"
  mirror=$({ sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null
              sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]\+\).*/\2/p' /etc/apt/sources.list 2>/dev/null
            } | tr ' ' '\n' | grep -v -e security -e '^$' | head -n 1 || true)
  if [ -z "$mirror" ]; then
    log "no Debian package source is configured (/etc/apt/sources.list or /etc/apt/sources.list.d/*.sources):"
    log "add the machine's Debian mirror there, then run this again"
    exit 1
  fi
  printf 'deb-src %s %s main\n' "$mirror" "$SDL3_SUITE" "$mirror" "$IMGUI_SUITE" > "$apt_dir/sources.list"
  opts=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o Dir::Etc::sourceparts=/dev/null
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
  log "fetching $SDL3_PACKAGE/$SDL3_SUITE and $IMGUI_PACKAGE/$IMGUI_SUITE sources from $mirror"
  apt-get "${opts[@]}" update -qq
  (cd "$apt_dir" && apt-get "${opts[@]}" source --download-only -qq "$SDL3_PACKAGE/$SDL3_SUITE" "$IMGUI_PACKAGE/$IMGUI_SUITE" 2>/dev/null)
  for t in "$apt_dir"/libsdl3_*.orig.tar.* "$apt_dir"/imgui_*.orig.tar.*; do tar -xf "$t" -C "$src"; done
  sdl_src=$(find_src "SDL3-$SDL3_SERIES.*")
  imgui_src=$(find_src "imgui-$IMGUI_SERIES*")
  [ -n "$sdl_src" ] && [ -n "$imgui_src" ] || { log "source packages did not unpack as expected"; exit 1; }
fi
sdl_ver=${sdl_src##*/SDL3-}

build_sdl() { # target, extra cmake arguments...
  local target=$1; shift
  local prefix="$cache/sdl3-$sdl_ver-$target"
  [ -f "$prefix/.done" ] && return 0
  log "building SDL3 $sdl_ver for $target"
  rm -rf "$cache/build-sdl3-$target" "$prefix"
  cmake -S "$sdl_src" -B "$cache/build-sdl3-$target" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF -DSDL_TEST_LIBRARY=OFF \
    -DSDL_STATIC=OFF -DSDL_SHARED=ON "$@" >"$cache/build-sdl3-$target.log" 2>&1
  cmake --build "$cache/build-sdl3-$target" >>"$cache/build-sdl3-$target.log" 2>&1
  cmake --install "$cache/build-sdl3-$target" >>"$cache/build-sdl3-$target.log" 2>&1
  touch "$prefix/.done"
}
build_sdl linux
if [ "${VTR_SKIP_WINDOWS:-0}" != 1 ]; then
  build_sdl mingw -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-w64.cmake" \
    -DSDL_RENDER_D3D=OFF -DSDL_RENDER_D3D11=OFF -DSDL_RENDER_D3D12=OFF -DSDL_GPU=OFF -DSDL_RENDER_GPU=OFF
  export WINEPREFIX="$cache/wineprefix" WINEDEBUG=-all
  if [ ! -f "$WINEPREFIX/.done" ]; then
    log "creating the wine prefix"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w || true
    touch "$WINEPREFIX/.done"
  fi
fi

# What the build reads: one file, sourced by the other scripts.
cat > "$cache/paths.env" <<EOT
VTR_CACHE='$cache'
VTR_SDL3_LINUX='$cache/sdl3-$sdl_ver-linux'
VTR_SDL3_MINGW='$cache/sdl3-$sdl_ver-mingw'
VTR_IMGUI_DIR='$imgui_src'
EOT
log "dependencies ready in $cache"
