#!/usr/bin/env bash
# ./build.sh run   build, then start the converter simulator and the panel attached to it
# ./build.sh test  build, then run the whole test suite (offscreen, on a private D-Bus session)
# ./build.sh build build only
set -euo pipefail

cd "$(dirname "$0")"
ROOT=$(pwd)
BUILD="$ROOT/build"
PACKAGES=(cmake g++ locales qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite dbus-daemon dbus-bin
          xvfb xauth fonts-dejavu-core libglib2.0-bin)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

build() {
  install_packages
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD" -j"$(nproc)"
}

run_tests() {
  build
  cd "$BUILD"
  QT_QPA_PLATFORM=offscreen dbus-run-session -- ctest --output-on-failure -j"$(nproc)" "$@"
}

run_program() {
  build
  local program="$BUILD/app/WJVane"
  if [ ! -x "$program" ]; then
    echo "The panel is not built yet: starting the converter simulator alone (Ctrl+C ends it)."
    exec "$BUILD/tools/convsim/convsim"
  fi
  local data="${JVANE_DATA_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/jvane-data.XXXXXX")}"
  if [ -z "${JVANE_COM1:-}" ]; then
    # No real converter named: attach the panel to the simulator.
    local log="$data/convsim.log"
    "$BUILD/tools/convsim/convsim" >"$log" &
    local sim=$!
    # Expanded now: the function's variables are gone when the trap runs.
    trap "kill $sim 2>/dev/null || true" EXIT
    for _ in $(seq 50); do [ -s "$log" ] && break; sleep 0.1; done
    JVANE_COM1=$(head -n1 "$log")
    export JVANE_COM1
    echo "Converter simulator on $JVANE_COM1 (commands logged to $log)"
  fi
  export JVANE_DATA_DIR="$data"
  echo "Data folder: $data"
  local display=()
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    display=(xvfb-run -a -s "-screen 0 1280x1024x24")
    echo "No display: running under Xvfb"
  fi
  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    "${display[@]}" dbus-run-session -- "$program" "$@"
  else
    "${display[@]}" "$program" "$@"
  fi
}

case "${1:-}" in
  run) shift; run_program "$@" ;;
  test) shift; run_tests "$@" ;;
  build) build ;;
  *) echo "usage: $0 run|test|build" >&2; exit 2 ;;
esac
