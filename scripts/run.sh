#!/usr/bin/env bash
# Sets up (missing packages, build in build/), makes the data folder when it is missing and
# starts the librarian. See --help.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${ZYRN_BUILD_DIR:-$ROOT/build}
export ZYRN_BUILD_DIR=$BUILD_DIR

usage() {
    cat <<EOF
Usage: scripts/run.sh [--simulator]

Installs the Debian packages the librarian needs (only the missing ones, with apt-get, as root
or through sudo), builds the programs it starts in build/ (or \$ZYRN_BUILD_DIR; the tests are
built by scripts/test.sh), creates the data folder
"ZYRN_Files" in the Documents folder when it does not exist yet (nothing that exists is
changed), and starts the librarian. The Documents folder is \$ZYRN_DOCUMENTS when set, else the
system's one.

Without a display (\$DISPLAY and \$WAYLAND_DISPLAY empty) the librarian runs on a virtual X
display (xvfb-run -a): it starts, but its window is not visible.

Options:
  --simulator   Try the librarian without a ZYRN: start the device simulator zyrn-sim and
                point the librarian at it. It then uses a demo Documents folder of its own,
                \${XDG_CACHE_HOME:-\$HOME/.cache}/zyrn-librarian-demo, never your real one;
                its configuration names the simulator's port. The simulated device keeps its
                memory in zyrn-sim-flash.ses there between runs (delete that file to start
                again from the factory session). The simulator stops when the librarian ends.
                "kill -USR2 PID" (the simulator's process, printed at start) unplugs the
                simulated ZYRN, and plugs it back in.
  -h, --help    This text.
EOF
}

simulator=false
for arg in "$@"; do
    case "$arg" in
    --simulator) simulator=true ;;
    -h | --help)
        usage
        exit 0
        ;;
    *)
        echo "run.sh: unknown argument '$arg'" >&2
        usage >&2
        exit 2
        ;;
    esac
done

# Only what runs: the librarian, zyrn-cli (it makes the data folder) and the simulator.
programs=(zyrn-librarian zyrn-cli)
if $simulator; then programs+=(zyrn-sim); fi
"$ROOT/scripts/setup.sh" "${programs[@]}"

CLI=$BUILD_DIR/src/cli/zyrn-cli
SIM=$BUILD_DIR/sim/zyrn-sim
LIBRARIAN=$BUILD_DIR/src/app/zyrn-librarian

# The librarian needs a display; without one it gets a virtual one.
launcher=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display (\$DISPLAY and \$WAYLAND_DISPLAY are empty): starting the librarian" \
        "under xvfb-run -a, on a virtual display nobody sees."
    launcher=(xvfb-run -a)
fi

if ! $simulator; then
    "$CLI" init --if-missing
    exec "${launcher[@]}" "$LIBRARIAN"
fi

# --- With the simulator ---
DEMO=${XDG_CACHE_HOME:-$HOME/.cache}/zyrn-librarian-demo
case "$DEMO" in
/*) ;;
*) DEMO=$PWD/$DEMO ;;
esac
PORT=$DEMO/ports/ZYRN-sim
FLASH=$DEMO/zyrn-sim-flash.ses
SIM_LOG=$DEMO/zyrn-sim.log
mkdir -p "$DEMO/ports"
"$CLI" init --if-missing --documents "$DEMO" --port "$PORT"

# The simulated device starts from what it held when it last stopped.
sim_args=(--link "$PORT" --save "$FLASH" --save-on-exit "$FLASH")
if [ -f "$FLASH" ]; then
    sim_args+=(--session "$FLASH")
fi

sim_pid=""
app_pid_file=$DEMO/zyrn-librarian.pid
launch_pid=""
# Ends the librarian (when this script is stopped before it) and then the simulator, which
# writes its memory to the flash file as it goes.
# shellcheck disable=SC2317 # called through the trap
stop_all() {
    if [ -n "$launch_pid" ] && kill -0 "$launch_pid" 2>/dev/null; then
        local app_pid
        app_pid=$(cat "$app_pid_file" 2>/dev/null || true)
        if [ -n "$app_pid" ]; then kill -TERM "$app_pid" 2>/dev/null || true; fi
        wait "$launch_pid" 2>/dev/null || true
    fi
    rm -f "$app_pid_file"
    if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then
        kill -TERM "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

"$SIM" "${sim_args[@]}" >"$SIM_LOG" 2>&1 &
sim_pid=$!
# The link exists once the simulator has printed its port.
for _ in $(seq 50); do
    if [ -L "$PORT" ] && [ -s "$SIM_LOG" ]; then break; fi
    if ! kill -0 "$sim_pid" 2>/dev/null; then break; fi
    sleep 0.1
done
if ! kill -0 "$sim_pid" 2>/dev/null || [ ! -L "$PORT" ]; then
    echo "run.sh: the simulator did not start:" >&2
    cat "$SIM_LOG" >&2 || true
    if [ -f "$FLASH" ]; then
        echo "run.sh: delete $FLASH to start it from the factory session." >&2
    fi
    exit 1
fi
echo "Simulated ZYRN on $PORT (zyrn-sim, process $sim_pid; log $SIM_LOG)."
echo "Unplug it, and plug it back in: kill -USR2 $sim_pid"
echo "Demo Documents folder: $DEMO"

export ZYRN_PORT_DIRS=$DEMO/ports
export ZYRN_DOCUMENTS=$DEMO
# In the background, so that a signal to this script is handled at once. Under xvfb-run the
# librarian is not our child: it writes down its own process id.
rm -f "$app_pid_file"
# shellcheck disable=SC2016 # expanded by that sh
"${launcher[@]}" sh -c 'echo $$ >"$0" && exec "$@"' "$app_pid_file" "$LIBRARIAN" &
launch_pid=$!
status=0
wait "$launch_pid" || status=$?
launch_pid=""
exit "$status"
