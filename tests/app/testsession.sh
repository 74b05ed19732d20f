# shellcheck shell=bash
# Shared by the end-to-end sessions (X11 and Wayland): a work folder, the processes to end,
# failing with the programs' output, and waiting for the clipboard. A session defines
# clipboard (the clipboard's text) and may define end_session to end what it started beyond
# the listed processes.

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    if declare -F end_session >/dev/null; then end_session; fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    cat "$work"/log* >&2 2>/dev/null || true
    exit 1
}

# Waits until the clipboard holds exactly $1.
wait_clipboard() {
    for _ in $(seq 100); do
        [[ $(clipboard) == "$1" ]] && return 0
        sleep 0.1
    done
    return 1
}
