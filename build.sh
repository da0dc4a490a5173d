#!/usr/bin/env bash
# ./build.sh run   build what is out of date, then start the converter simulator and the panel
# ./build.sh test  build, then run the whole test suite (offscreen, on a private D-Bus session)
# ./build.sh build build only
# JVANE_JOBS=N limits the compiler jobs of the build and the tests ctest runs at once (default:
# the number of processors), for a machine shared with other builds.
set -euo pipefail

cd "$(dirname "$0")"
ROOT=$(pwd)
BUILD="$ROOT/build"
PACKAGES=(cmake g++ locales qt6-base-dev qt6-base-private-dev qt6-serialport-dev libqt6sql6-sqlite dbus-daemon dbus-bin
          xvfb xauth fonts-dejavu-core libglib2.0-bin libxtst-dev)
# What `run` starts; everything else is built by `build` and `test`.
RUN_TARGETS=(WJVane convsim)
# The sources of the run targets: a file changed since the last build for a run means a build.
RUN_SOURCES=(CMakeLists.txt src app tools tests/support)

# How many jobs the build and the test run use at once: JVANE_JOBS, else every processor.
if [ -z "${JVANE_JOBS:-}" ]; then
  JOBS=$(nproc)
elif [[ $JVANE_JOBS =~ ^[1-9][0-9]*$ ]]; then
  JOBS=$JVANE_JOBS
else
  echo "JVANE_JOBS must be a whole number of at least 1, not '$JVANE_JOBS'" >&2
  exit 2
fi

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
  local missing
  missing=$(dpkg-query -W -f='${Status} ${Package}\n' "${PACKAGES[@]}" 2>&1 |
            awk '!/install ok installed/ { print $NF }') || true
  if [ -n "$missing" ]; then
    # shellcheck disable=SC2086 # one package a word
    echo "Installing:" $missing
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
    # shellcheck disable=SC2086
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
  fi
}

# Configures only a build folder that has never been configured: later changes to the
# CMakeLists are picked up by the build itself.
configure() {
  if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
}

build() {
  install_packages
  configure
  cmake --build "$BUILD" -j"$JOBS"
}

# Shows how far a build has come, read from its output: one line rewritten in place on a
# terminal, a line for every tenth otherwise. Make prints "[ 42%]", Ninja "[42/100]".
show_progress() {
  local line pct shown=-1
  while IFS= read -r line; do
    if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
      pct=${BASH_REMATCH[1]}
    elif [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      pct=$((100 * BASH_REMATCH[1] / BASH_REMATCH[2]))
    else
      continue
    fi
    if [ -t 1 ]; then
      ((pct > shown)) && printf '\r  %3d%% built' "$pct"
      shown=$((pct > shown ? pct : shown))
    elif ((shown < 0 || pct >= shown + 10 || (pct == 100 && shown < 100))); then
      printf '  %3d%% built\n' "$pct"
      shown=$pct
    fi
  done
  if [ -t 1 ] && ((shown >= 0)); then printf '\n'; fi
}

# Builds the run targets with the compiler's chatter in build/run-build.log, shown only when
# the build fails, and its progress meanwhile; skipped when no source has changed since the
# last build for a run.
build_for_run() {
  local stamp="$BUILD/run-build.stamp"
  if [ -f "$stamp" ] && [ -x "$BUILD/app/WJVane" ] && [ -x "$BUILD/tools/convsim/convsim" ] &&
     [ -z "$(find "${RUN_SOURCES[@]}" -newer "$stamp" -print -quit 2>/dev/null)" ]; then
    return 0
  fi
  install_packages
  local log="$BUILD/run-build.log"
  mkdir -p "$BUILD"
  echo "Building the panel and the converter simulator (log: $log) ..."
  if [ ! -x "$BUILD/app/WJVane" ]; then
    echo "  A first build takes several minutes; later ones build only what changed."
  fi
  # Stamped before the build starts: a source saved during the build is built next time.
  touch "$stamp.new"
  if ! { configure && cmake --build "$BUILD" -j"$JOBS" --target "${RUN_TARGETS[@]}"; } 2>&1 |
       tee "$log" | show_progress; then
    tail -n 40 "$log" >&2
    echo "The build failed; the whole log is in $log" >&2
    exit 1
  fi
  mv "$stamp.new" "$stamp"
}

run_tests() {
  build
  cd "$BUILD"
  QT_QPA_PLATFORM=offscreen dbus-run-session -- ctest --output-on-failure -j"$JOBS" "$@"
}

# The panel's data folder under `run`: one folder for every run, kept between runs.
run_data_folder() {
  if [ -n "${JVANE_DATA_DIR:-}" ]; then
    echo "$JVANE_DATA_DIR"
  else
    echo "${XDG_DATA_HOME:-$HOME/.local/share}/jvane-run"
  fi
}

run_program() {
  build_for_run
  local program="$BUILD/app/WJVane"
  local data
  data=$(run_data_folder)
  mkdir -p "$data"
  export JVANE_DATA_DIR="$data"
  # What the run started besides the panel ends with it (a global: the trap runs after return).
  CLEANUP=""
  trap 'eval "$CLEANUP"' EXIT
  trap 'exit 130' INT TERM

  if [ -z "${JVANE_COM1:-}" ]; then
    # No real converter named: attach the panel to the simulator.
    local log="$data/convsim.log"
    : >"$log"
    # It keeps what the panel sets, as a converter does while the panel restarts.
    "$BUILD/tools/convsim/convsim" --state "$data/convsim.state" >"$log" &
    local sim=$!
    CLEANUP+="kill $sim 2>/dev/null || true;"
    for _ in $(seq 100); do [ -s "$log" ] && break; sleep 0.02; done
    JVANE_COM1=$(head -n1 "$log")
    export JVANE_COM1
    echo "Converter simulator: PID $sim, on $JVANE_COM1 (commands logged to $log)"
  else
    echo "Port 1: $JVANE_COM1"
  fi
  echo "Data folder: $data"

  # The user's session bus where there is one, so a client from another shell reaches the panel.
  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ -S "${XDG_RUNTIME_DIR:-/nonexistent}/bus" ]; then
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
  fi
  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    local bus
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
    export DBUS_SESSION_BUS_ADDRESS
    CLEANUP+="kill $(sed -n 2p <<<"$bus") 2>/dev/null || true;"
    echo "No session bus: the panel serves on a private one. From another shell:"
    echo "  export DBUS_SESSION_BUS_ADDRESS='$DBUS_SESSION_BUS_ADDRESS'"
  else
    echo "Session bus: $DBUS_SESSION_BUS_ADDRESS. From another shell:"
  fi
  echo "  gdbus call --session --dest com.orrerylabs.WJVane --object-path /JVaneNetwork \\"
  echo "        --method com.orrerylabs.J_VANE_LUX.JVaneNetwork.CheckState"

  local display=()
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    display=(xvfb-run -a -s "-screen 0 1280x1024x24")
    echo "No display: running under Xvfb"
  fi
  "${display[@]}" "$program" "$@"
}

case "${1:-}" in
  run) shift; run_program "$@" ;;
  test) shift; run_tests "$@" ;;
  build) build ;;
  *) echo "usage: $0 run|test|build" >&2; exit 2 ;;
esac
