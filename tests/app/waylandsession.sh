# shellcheck shell=bash
# Shared by the end-to-end tests of the real program on Wayland: a headless sway compositor
# with XWayland, a private session bus, a private config.ini, and helpers to run programs in
# that session. sway refuses to run as root, so as root everything in the session runs as an
# unprivileged test user (made here when missing); the programs under test are copied where
# that user can read them. Sourcing it starts nothing; a test that cannot have a user skips.

test_user=lumettatest
source "$(dirname "${BASH_SOURCE[0]}")/testsession.sh"
# sway's children (XWayland, the programs it started) end with the session's user.
end_session() {
    if ((EUID == 0)); then pkill -u "$test_user" 2>/dev/null || true; fi
}

# Makes the test user where the test runs as root; exits 77 (skipped) where none can be had.
have_test_user() {
    ((EUID != 0)) && return 0
    id "$test_user" >/dev/null 2>&1 && return 0
    useradd --system --no-create-home --shell /usr/sbin/nologin "$test_user" 2>/dev/null && return 0
    echo "SKIP: no unprivileged user to run sway as" >&2
    exit 77
}

# in_session COMMAND...: runs COMMAND in the session, as its user, with its environment.
in_session() {
    local environment=(
        HOME="$work/home" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8
        XDG_RUNTIME_DIR="$work/runtime" LUMETTA_CONFIG="$work/home/config.ini"
    )
    # Until sway runs, there is no display to name: sway must not take itself for nested.
    [[ -n ${session_bus:-} ]] && environment+=(DBUS_SESSION_BUS_ADDRESS="$session_bus")
    [[ -n ${session_display:-} ]] &&
        environment+=(WAYLAND_DISPLAY="$session_display" XDG_SESSION_TYPE=wayland)
    [[ -n ${session_swaysock:-} ]] && environment+=(SWAYSOCK="$session_swaysock")
    # setpriv runs COMMAND itself, not as a child: a pid taken of it is the program's own.
    if ((EUID == 0)); then
        setpriv --reuid="$test_user" --regid="$test_user" --init-groups \
            env -i "${environment[@]}" "$@"
    else
        env -i "${environment[@]}" "$@"
    fi
}

# installed PROGRAM: a copy of PROGRAM that the session's user may run; prints its path.
installed() {
    cp "$1" "$work/bin/"
    echo "$work/bin/$(basename "$1")"
}

# start_wayland_session: the test user, a session bus and headless sway with XWayland;
# session_compositor is sway's pid.
start_wayland_session() {
    have_test_user
    command -v sway >/dev/null || fail "sway is not installed"
    mkdir -p "$work/home" "$work/runtime" "$work/bin"
    chmod 755 "$work" "$work/bin"
    chmod 700 "$work/runtime"
    ((EUID == 0)) && chown "$test_user" "$work/home" "$work/runtime"
    session_bus="unix:path=$work/runtime/bus"
    in_session dbus-daemon --session --nofork --address="$session_bus" >"$work/log-bus" 2>&1 &
    pids+=($!)
    printf 'output HEADLESS-1 resolution 1280x800\nxwayland enable\n' >"$work/sway.config"
    chmod 644 "$work/sway.config"
    start_in_session env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$work/sway.config"
    session_compositor=$started_pid
    local socket
    for _ in $(seq 100); do
        socket=$(find "$work/runtime" -maxdepth 1 -name 'wayland-*' -type s | head -1)
        session_swaysock=$(find "$work/runtime" -maxdepth 1 -name 'sway-ipc.*' -type s | head -1)
        if [[ -n $socket && -n $session_swaysock && -S $work/runtime/bus ]] &&
            in_session swaymsg -t get_version >/dev/null 2>&1; then
            session_display=$(basename "$socket")
            return 0
        fi
        sleep 0.1
    done
    fail "sway did not start"
}

# write_config KEY=VALUE...: config.ini of the current version with these keys (UTF-8 given,
# GB18030 and CR LF stored), where the session's user may write it.
write_config() {
    { printf '[doradevozi]\r\n版本=3.0.8\r\n'; printf '%s\r\n' "$@"; } |
        iconv -f UTF-8 -t GB18030 >"$work/home/config.ini"
    ((EUID == 0)) && chown "$test_user" "$work/home/config.ini"
    return 0
}

# The value of KEY in config.ini, as UTF-8.
config_value() {
    iconv -f GB18030 -t UTF-8 "$work/home/config.ini" | sed -n "s/^$1=//p" | tr -d '\r'
}

# start_in_session COMMAND...: starts COMMAND in the session with its output in $work/log-N;
# started_pid is the program's own pid (not that of the shell that started it), started_log
# its output.
start_in_session() {
    started_log=$work/log-${#pids[@]}
    in_session "$@" >"$started_log" 2>&1 &
    local shell=$!
    pids+=("$shell")
    started_pid=
    for _ in $(seq 100); do
        started_pid=$(pgrep -P "$shell" | head -1) && break
        sleep 0.05
    done
    [[ -n $started_pid ]] || fail "$1 did not start"
    pids+=("$started_pid")
}

# The compositor's tree of windows, as JSON.
window_tree() { in_session swaymsg -t get_tree; }

# window_state APP_ID [TITLE]: "focused", "shown" or "absent" for the window of APP_ID (whose
# title starts with TITLE, where given: a program's message boxes share its app id).
window_state() {
    window_tree | python3 -c '
import json, sys
app_id, title = sys.argv[1], sys.argv[2]
def views(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)
states = [("focused" if v.get("focused") else "shown") for v in views(json.load(sys.stdin))
          if v.get("app_id") == app_id and (v.get("name") or "").startswith(title)]
print("focused" if "focused" in states else states[0] if states else "absent")
' "$1" "${2:-}"
}

# wait_window_state APP_ID STATE [TITLE]: waits until the window of APP_ID is in STATE; the
# state "open" is either of focused and shown.
wait_window_state() {
    local state
    for _ in $(seq 300); do
        state=$(window_state "$1" "${3:-}")
        [[ $state == "$2" || ($2 == open && $state != absent) ]] && return 0
        sleep 0.1
    done
    return 1
}

# The clipboard's text, or empty; copy_as_other_program copies stdin as another client.
clipboard() { in_session timeout 5 wl-paste --no-newline 2>/dev/null || true; }
copy_as_other_program() { in_session wl-copy; }
