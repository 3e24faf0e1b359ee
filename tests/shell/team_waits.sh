#!/bin/sh
# The programs' team waits reach the OpenMP runtime: GOMP_SPINCOUNT 300000 unless the user chose
# the waits (GOMP_SPINCOUNT or OMP_WAIT_POLICY), whose choice stays. The runtime prints what it
# read (OMP_DISPLAY_ENV); the GUI, which has the runtime before main, prints it twice, the last
# after it ran itself anew, under its own name.
#
#   sh team_waits.sh BIN_DIR console|gui
set -eu
bin=$(cd "$1" && pwd)
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo 'print("ok");' >"$work/p.js"

# The last spin count that the runtime printed, for a run with the given environment.
spin_of() {
    if [ "$program" = console ]; then
        (cd "$work" && env -u OMP_WAIT_POLICY -u GOMP_SPINCOUNT OMP_DISPLAY_ENV=VERBOSE "$@" \
            "$bin/tovrix-console" p.js 2>&1) >"$work/out" || true
    else
        # The GUI runs until it is ended: long enough to start (twice) and show its window.
        (cd "$work" && env -u OMP_WAIT_POLICY -u GOMP_SPINCOUNT OMP_DISPLAY_ENV=VERBOSE \
            XDG_CONFIG_HOME="$work/config" "$@" xvfb-run -a -s "-screen 0 1024x768x24" \
            timeout 10 "$bin/tovrix" 2>&1) >"$work/out" || true
    fi
    grep "GOMP_SPINCOUNT = " "$work/out" | tail -n 1 | sed "s/.*= '\(.*\)'.*/\1/"
}

fail=0
check() {
    if [ "$2" = "$3" ]; then
        echo "$1: $2"
    else
        echo "$1: GOMP_SPINCOUNT '$2', expected '$3'"
        fail=1
    fi
}

check "$program, nothing chosen" "$(spin_of)" 300000
check "$program, GOMP_SPINCOUNT=1234" "$(spin_of GOMP_SPINCOUNT=1234)" 1234
# The runtime's own figure for an active wait, whatever it is, and not ours.
active=$(spin_of OMP_WAIT_POLICY=active)
if [ -z "$active" ] || [ "$active" = 300000 ]; then
    echo "$program, OMP_WAIT_POLICY=active: GOMP_SPINCOUNT '$active', expected the runtime's own"
    fail=1
else
    echo "$program, OMP_WAIT_POLICY=active: $active"
fi

# The GUI keeps its name when it runs itself anew (the name of /proc/self/exe is "exe").
if [ "$program" = gui ]; then
    (cd "$work" && env -u OMP_WAIT_POLICY -u GOMP_SPINCOUNT XDG_CONFIG_HOME="$work/config" \
        xvfb-run -a -s "-screen 0 1024x768x24" sh -c 'echo $$ >"$1/pid"; exec "$2/tovrix"' sh "$work" "$bin" \
        >"$work/gui_out" 2>&1) &
    runner=$!
    name=
    for _ in $(seq 1 100); do
        sleep 0.1
        pid=$(cat "$work/pid" 2>/dev/null || true)
        [ -n "$pid" ] || continue
        # Anew once its environment holds the waits.
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx 'GOMP_SPINCOUNT=300000'; then
            name=$(cat "/proc/$pid/comm" 2>/dev/null || true)
            break
        fi
    done
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
    if [ "$name" = tovrix ]; then
        echo "gui, run anew: named $name"
    else
        echo "gui, run anew: named '$name', expected 'tovrix'"
        fail=1
    fi
fi
exit "$fail"
