#!/bin/bash
# Runs waylandclipboard_test (its path is the argument) in a headless sway of its own, where
# wl-copy and wl-paste are the other programs. sway refuses to run as root, so under root the
# compositor, the test and the tools run as an unprivileged user, created when missing. Exit 77
# (skipped) only when there is no sway or no such user can be had.
set -euo pipefail

test_program=$1
if ! command -v sway >/dev/null; then
    echo "SKIP: sway is not installed"
    exit 77
fi

run_as=()
user=$(id -un)
if [[ $(id -u) -eq 0 ]]; then
    user=lumettatest
    if ! id "$user" >/dev/null 2>&1 && ! useradd -M -s /usr/sbin/nologin "$user"; then
        echo "SKIP: no unprivileged user to run the compositor as"
        exit 77
    fi
    # setpriv runs the program itself (no child), so that its process id is the compositor's.
    run_as=(setpriv --reuid="$user" --regid="$user" --init-groups)
fi

work=$(mktemp -d)
compositor=
cleanup() {
    if [[ -n $compositor ]]; then kill "$compositor" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# The build directory may be closed to the user: the test runs from a copy.
chmod 755 "$work"
install -m 755 "$test_program" "$work/"
mkdir -m 700 "$work/runtime"
chown "$user" "$work/runtime"
printf 'output HEADLESS-1 resolution 1280x800\nxwayland disable\n' >"$work/sway.config"

session=(env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/runtime")
"${run_as[@]}" "${session[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
    WLR_RENDERER=pixman sway --config "$work/sway.config" >"$work/sway.log" 2>&1 &
compositor=$!

socket=
for _ in $(seq 200); do
    socket=$(find "$work/runtime" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n1)
    [[ -n $socket ]] && break
    if ! kill -0 "$compositor" 2>/dev/null; then break; fi
    sleep 0.1
done
if [[ -z $socket ]]; then
    echo "FAIL: sway did not start" >&2
    cat "$work/sway.log" >&2
    exit 1
fi

status=0
"${run_as[@]}" "${session[@]}" WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=offscreen \
    LUMETTA_TEST_COMPOSITOR_PID="$compositor" "$work/$(basename "$test_program")" || status=$?
if [[ $status -ne 0 ]]; then
    echo "--- sway's log" >&2
    cat "$work/sway.log" >&2
fi
exit "$status"
