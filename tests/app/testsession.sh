# shellcheck shell=bash
# Shared by the end-to-end sessions (X11 and Wayland): a work folder, the processes to end, and
# failing with the programs' output. A session may define end_session to end what it started
# beyond the listed processes.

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
