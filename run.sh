#!/usr/bin/env bash
# Servora's one entry point: set up the machine, build, test, or run the demo venue.
#   ./run.sh setup   install the Debian packages the build needs (as root, when missing)
#   ./run.sh build   release build in build/
#   ./run.sh test    debug build with sanitizers in build-test/, then every test
#   ./run.sh demo    build, make a fresh demo venue and run the station on it
#   ./run.sh package release build, then build/servora_<version>_amd64.deb (CPack)
set -euo pipefail
cd "$(dirname "$0")"
here=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc qt6-serialport-dev
  qt6-translations-l10n
  qt6-svg-dev qt6-multimedia-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  libsqlite3-dev libssl-dev zlib1g-dev libxlsxwriter-dev
  tdsodbc unixodbc-dev
  python3-openpyxl
  libpcsclite-dev pcscd vsmartcard-vpcd cups-daemon cups-client
  libgtest-dev libbenchmark-dev
  fonts-noto-cjk fonts-liberation2 fontconfig xvfb xauth
  poppler-utils
)
# What `package` needs besides: dpkg-shlibdeps computes the package's Depends; lintian and
# systemd-analyze (package systemd) check the package and its unit in CI.
package_tools=(dpkg-dev lintian systemd)

# Names are real Debian package names (dpkg-query checks exactly these): a machine that has
# them all installs nothing and needs no network.
setup() {
  local missing=()
  for p in "${packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# ccache, where the machine has it, lets several checkouts of the tree share compiled objects
# (paths are taken relative to the checkout; the build folder's own path is left out of the
# key, so a second checkout's debug objects reuse the first one's).
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$here"
  export CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

configure_and_build() { # dir build-type extra-cmake-args...
  local dir=$1 type=$2; shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

build() { configure_and_build build Release -DSERVORA_BUILD_TESTS=OFF -DSERVORA_BUILD_BENCH=ON; }

test_all() {
  configure_and_build build-test Debug -DSERVORA_SANITIZE=ON -DSERVORA_BUILD_BENCH=ON
  export QT_QPA_PLATFORM=offscreen
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 600
}

# The Debian package from a release build without tests; prints the file's path.
package() {
  build
  (cd build && cpack -G DEB >/dev/null)
  local deb
  deb=$(ls -t build/servora_*_amd64.deb | head -n1)
  echo "$here/$deb"
}

demo() {
  build
  exec bash db/demo/run-demo.sh "$here/build" "$@"
}

cmd=${1:-test}
shift || true
case "$cmd" in
  setup) setup ;;
  build) setup; build ;;
  test) setup; test_all ;;
  demo) setup; demo "$@" ;;
  package) setup "${package_tools[@]}"; package ;;
  *) echo "usage: $0 setup|build|test|demo|package" >&2; exit 2 ;;
esac
