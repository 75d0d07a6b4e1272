# What tools/testing/with-x and tools/testing/with-wayland share: a scratch folder, a runtime
# folder and a session bus of the session's own, services stopped in the
# reverse order of their start, and waits that end as soon as what they wait
# for has happened or can no longer happen. Sourced, not run; the sourcing
# script sets `session` to its own name, for messages.

scratch=$(mktemp -d)
pids=()
# The last service started stops first, while those it uses are still there.
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

# Each start may take long on a loaded machine: it is waited for up to 30 s,
# and no longer once the process started has ended.
#   wait_for WHAT PID LOG CONDITION...
wait_for() {
    local what=$1 pid=$2 log=$3 deadline=$((SECONDS + 30))
    shift 3
    # By the clock, not by count: a probe may itself take a while.
    while ((SECONDS < deadline)); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    "$@" && return 0
    echo "$session: $what did not start; it printed:" >&2
    cat "$log" >&2
    exit 1
}

# A runtime folder of its own, so that services started in this session (the
# accessibility bus, a compositor's socket) never meet those of another run.
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"

# A desktop session has a session bus (the toolkit's services and the
# accessibility bus are found through it, and desktop compositors and window
# managers register on it); so does this one. The daemon prints its address
# once it listens.
start_session_bus() {
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$scratch/bus" \
        --print-address=4 4>"$scratch/bus-address" 2>"$scratch/bus.log" &
    pids+=($!)
    wait_for "the session bus" $! "$scratch/bus.log" test -s "$scratch/bus-address"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/bus"
}

# Starts a desktop's compositor or window manager in the background with a new,
# empty home folder, so it runs with its default settings, its output in
# $desktop_log and its process in $desktop_pid.
desktop_log=$scratch/desktop.log
start_desktop() {
    mkdir -p "$scratch/desktop-home"
    env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME \
        HOME="$scratch/desktop-home" "$@" >"$desktop_log" 2>&1 &
    desktop_pid=$!
    pids+=("$desktop_pid")
}

# Mutter runs its main loop, and so answers method calls on the session bus,
# once it has started in full.
mutter_answers() {
    gdbus call --session --timeout 5 --dest org.gnome.Mutter.IdleMonitor \
        --object-path /org/gnome/Mutter/IdleMonitor/Core \
        --method org.gnome.Mutter.IdleMonitor.GetIdletime >/dev/null 2>&1
}

# A desktop has its font cache built when fonts are installed. Where it is not
# built yet, build it now: a toolkit that builds it on its own first start can
# take longer than a test waits for a window.
build_font_cache() {
    fc-cache
}

# Runs the command; when it fails, says what became of the desktop and what it
# printed, which a test failing on focus or placement needs to know.
#   run_command NAME command [args...]
run_command() {
    local name=$1 status=0 state=running desktop_status
    shift
    "$@" || status=$?
    if [[ -n ${desktop_pid:-} ]] && ((status != 0)); then
        if ! kill -0 "$desktop_pid" 2>/dev/null; then
            desktop_status=0
            wait "$desktop_pid" || desktop_status=$?
            state="no longer running (status $desktop_status"
            if ((desktop_status > 128)); then state+=", signal $((desktop_status - 128))"; fi
            state+=")"
        fi
        echo "$session: the command ended with status $status; $name is $state; it printed:" >&2
        cat "$desktop_log" >&2
    fi
    return "$status"
}
