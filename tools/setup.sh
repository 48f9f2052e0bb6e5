# Sourced by tools/test, tools/demo and tools/bench: installs what is missing,
# quickly skipping what is already there.

FORMWORK_PACKAGES="g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix
  mingw-w64-i686-dev binutils-mingw-w64-i686 wine wine32:i386 fonts-wine
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  binutils-mingw-w64-x86-64 wine64
  xvfb xauth cmake ninja-build googletest catch2 clang lld
  libclang-rt-14-dev imagemagick xdotool"

formwork_missing_packages() {
  local missing="" pkg
  for pkg in $FORMWORK_PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing="$missing $pkg"
    fi
  done
  echo "$missing"
}

formwork_setup() {
  local missing sudo=""
  missing=$(formwork_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo="sudo"
    else
      echo "error: these packages are missing and there is no root or sudo to install them:" >&2
      echo "  dpkg --add-architecture i386 && apt-get update && apt-get install -y$missing" >&2
      exit 1
    fi
  fi
  echo "installing:$missing" >&2
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386 || exit 1
  fi
  $sudo apt-get update -qq || exit 1
  # Recommends included: Wine's X rendering, cursor and font packages are
  # recommendations, and the tests read back pixels that depend on them.
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing \
    >/dev/null || { echo "error: apt-get install failed" >&2; exit 1; }
  missing=$(formwork_missing_packages)
  if [ -n "$missing" ]; then
    echo "error: still missing after install:$missing" >&2
    exit 1
  fi
}

# One virtual display for everything a command runs (builds discover tests by
# running them), started when there is no display and stopped on exit.
formwork_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" \
    </dev/null >/dev/null 2>&1 &
  FORMWORK_XVFB_PID=$!
  local disp
  read -r disp <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$disp"
}

formwork_stop_display() {
  if [ -n "${FORMWORK_XVFB_PID:-}" ]; then
    kill "$FORMWORK_XVFB_PID" 2>/dev/null
    wait "$FORMWORK_XVFB_PID" 2>/dev/null
    FORMWORK_XVFB_PID=
  fi
}

# Waits up to 20 s for a window whose caption matches the regular expression
# and prints its X window id.
formwork_wait_window() {
  local i win
  for i in $(seq 1 200); do
    win=$(xdotool search --name "$1" 2>/dev/null | head -1)
    [ -n "$win" ] && { echo "$win"; return 0; }
    sleep 0.1
  done
  echo "error: no window captioned '$1' appeared" >&2
  return 1
}

# Configures and builds a GCC tree: build/ for 32-bit Windows (the default),
# or the tree and toolchain given, with the Wine prefix its tests run in.
#   formwork_build_gcc ROOT BUILD [TOOLCHAIN WINEPREFIX]
formwork_build_gcc() {
  local root=$1 build=$2 toolchain=${3:-$1/cmake/mingw-i686.cmake} prefix=${4:-}
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" ${prefix:+-DFORMWORK_WINEPREFIX="$prefix"} \
      >/dev/null || return 1
  fi
  cmake --build "$build" || return 1
}

# The 64-bit tree: build/x64, whose programs run in the prefix build/wine64.
formwork_build_x64() {
  formwork_build_gcc "$1" "$2/x64" "$1/cmake/mingw-x86_64.cmake" "$2/wine64"
}
